/*
 * Registers the save for a sudden exit, then runs the program on SDL.
 */
#include "app/application.h"
#include "platform/sdl/sdl_platform.h"

#include <cstdlib>

int main(int argc, char** argv) {
    std::atexit(korvo::saveAtSuddenExit);
    korvo::SdlPlatform host;
    return korvo::runApplication({argv + 1, argv + argc});
}
