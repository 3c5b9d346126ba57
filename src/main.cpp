// The game's entry point; the application itself lives in src/app/.
#include "app/app.h"

int main(int argc, char** argv) { return trivium::RunApp(argc, argv); }
