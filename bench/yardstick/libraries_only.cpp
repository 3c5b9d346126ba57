// The floor under the start-up benchmark: a program that does nothing, linked against the
// same shared libraries as the game (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, libpng and
// libcurl). What it costs to start and exit is what loading those libraries and their own
// dependencies costs, before the game runs a line of its own.
int main() { return 0; }
