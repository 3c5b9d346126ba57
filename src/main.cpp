// The game's entry point; the application itself lives in src/app/.
int main() { return 0; }
