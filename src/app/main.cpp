#include "app/application.h"
#include "platform/sdl/sdl_platform.h"

#include <csignal>

int main(int argc, char** argv) {
    // A file that outgrows its limit is a failed save to report, not a reason to die.
    std::signal(SIGXFSZ, SIG_IGN);
    korvo::SdlPlatform host;
    return korvo::runApplication({argv + 1, argv + argc});
}
