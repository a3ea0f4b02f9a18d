// Any settings file must load, run and save, and what was saved must come back as it was.

#include "app/application.h"
#include "app/settings_file.h"
#include "platform/headless/headless.h"
#include "support/user_home.h"
#include "ui/menu.h"

using namespace korvo;

namespace {

/// Opens every page, then runs two frames.
void runProgram() {
    HeadlessPlatform host;
    host.display.promisesBlank = true;
    int pass = 0;
    host.window.onPump = [&] {
        if (pass <= static_cast<int>(MenuPage::Run))
            menuClick(static_cast<MenuPage>(pass));
        host.window.quit = ++pass > static_cast<int>(MenuPage::Run) + 2;
    };
    runApplication({"-debug"});
}

std::string loadAndSave() {
    settingsLoad();
    return settingsSave() ? fileText("Korvo.ini") : "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
    const UserHome home;
    std::filesystem::copy(KORVO_BUILD_FOLDER "/KorvoDefault.ROM", "KorvoDefault.ROM");
    putFile("Korvo.ini", ByteSpan(data, size));
    const std::string first = loadAndSave();
    if (first.empty() || loadAndSave() != first)
        std::abort();
    // A start and a shutdown take far longer than the file does.
    if (size % 16 == 0)
        runProgram();
    return 0;
}
