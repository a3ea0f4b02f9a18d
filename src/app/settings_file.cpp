/*
 * Moves `settings` and the ROM list between memory and two stores, an ini file and a registry file
 * in the user's configuration folder. One table of keys, visitSettings(), serves both directions:
 * a Reader fills the fields from a store and a Writer sends them to it, so the names cannot drift
 * apart. Loading takes the first store that opens, while saving writes both.
 */
#include "app/settings_file.h"

#include "app/settings_store.h"
#include "base/settings.h"
#include "base/text.h"
#include "machine/rom_list.h"
#include "platform/user_folder.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr const char* INI_FILE = "Korvo.ini";
constexpr const char* REGISTRY_FILE = "registry";

// Bounds the loop over a Count taken from the file: 5000 becomes 4096, and a negative one becomes
// 0, which reads nothing.
constexpr i32 MAX_STORED_ROMS = 4096;

struct Reader {
    static constexpr bool WRITES = false;
    SettingsStore& store;

    // The value already in the field is the fallback, so the fields must hold their defaults
    // before the visit.
    void operator()(const char* key, i32& value) const { value = store.readInt(key, value); }
    void operator()(const char* key, bool& value) const { value = store.readInt(key, value) != 0; }
    // Unlike a number, a text whose key is missing becomes empty, whatever the field held.
    void operator()(const char* key, std::string& text) const {
        text = store.readString(key, MAX_SETTING_PATH);
    }
};

struct Writer {
    static constexpr bool WRITES = true;
    SettingsStore& store;

    // Takes bools too, which convert to 0 or 1, the form that Reader turns back with `!= 0`.
    void operator()(const char* key, i32 value) const { store.writeInt(key, value); }
    void operator()(const char* key, const std::string& text) const { store.writeString(key, text); }
};

// WRITES decides how the section is opened: for writing, its old keys are dropped, so `keys` must
// then write every one that is to be kept.
template <class Visitor> void inSection(const Visitor& visitor, const char* name, auto keys) {
    visitor.store.openSection(name, Visitor::WRITES);
    keys();
    visitor.store.closeSection();
}

/// Every key, in the order and the spelling of the file.
void visitSettings(auto key) {
    inSection(key, "Graphics", [&] {
        key("ForceVBLSync", settings.ForceVBLSync);
        key("FrameSkip", settings.FrameSkip);
        key("VideoDevice", settings.VideoDevice);
        key("VideoAdapter", settings.VideoAdapter);
        key("VideoRefresh", settings.VideoRefresh);
        key("bFullscreen", settings.bFullscreen);
        key("bAskFullscreen", settings.bAskFullscreen);
        key("bConfirmQuit", settings.bConfirmQuit);
        key("nCurrentSlot", settings.nCurrentSlot);
        key("bForceDesktop", settings.bForceDesktop);
    });
    inSection(key, "Machine", [&] {
        key("RAMSize", settings.RAMSize);
        key("FastDisk", settings.FastDisk);
        key("YMSound", settings.YMSound);
        key("bDACSound", settings.bDacSound);
        key("bLowPass", settings.bLowPass);
        key("bProfile", settings.bProfile);
        key("bSoundDebug", settings.bSoundDebug);
        key("bUseJoystick", settings.bUseJoystick);
        key("bArrowForJoystick", settings.bArrowForJoystick);
        key("bUseTexture", settings.bUseTexture);
        key("bUseTextureFiltering", settings.bUseTextureFiltering);
        key("g_softwareMode", settings.g_softwareMode);
        key("bDontShow", settings.bDontShow);
        key("bSoundStickyFocus", settings.bSoundStickyFocus);
        key("DiskSound", settings.DiskSound);
        key("Machine", settings.Machine);
        key("bDefautMemRun", settings.bDefautMemRun);
    });
    inSection(key, "Disks", [&] {
        key("DriveA", settings.DriveA);
        key("DriveB", settings.DriveB);
        key("Directory", settings.Directory);
        key("AutoInsertDiskA", settings.AutoInsertDiskA);
        key("FloppyAProtected", settings.FloppyAProtected);
        key("AutoAskReset", settings.AutoAskReset);
    });
}

/// Last first, since a new entry goes to the front of the list.
void readRomList(const SettingsStore& store) {
    // With a Count of 3 this restores ROM2, ROM1 and ROM0, which leaves ROM0 in front as it was
    // when saved.
    for (i32 i = std::clamp(store.readInt("Count", 0), 0, MAX_STORED_ROMS) - 1; i >= 0; --i)
        romListRestore(store.readString(formatText("ROM%d", i), MAX_ROM_PATH),
                       store.readInt(formatText("Active%d", i), 0) != 0);
}

void writeRomList(SettingsStore& store) {
    const auto count = static_cast<i32>(romList.entries.size());
    store.writeInt("Count", count);
    for (i32 i = count - 1; i >= 0; --i) {
        store.writeString(formatText("ROM%d", i), romList.entries[i].path);
        store.writeInt(formatText("Active%d", i), romList.entries[i].active);
    }
}

void settingsReadAll(SettingsStore& store) {
    // Both are reset first: numbers missing from the store keep what is in the field, and the ROM
    // entries are added to what the list holds.
    settings = {};
    romList = {};
    inSection(Reader{store}, "ROMS", [&] { readRomList(store); });
    visitSettings(Reader{store});
    // Keeps the two low bits, so any stored number ends up in 0 to 3: 5 becomes 1.
    settings.RAMSize &= 3;
    // The stored slot is read with the other keys but does not carry over; each load starts at -1.
    settings.nCurrentSlot = -1;
}

Status settingsWriteAll(SettingsStore&& store, const Path& location) {
    // The result can be ignored. A missing file leaves an empty store to fill, and one that exists
    // but cannot be read makes close() fail. Opening also brings in the sections that are not
    // rewritten here, so that they survive.
    store.open(location);
    inSection(Writer{store}, "ROMS", [&] { writeRomList(store); });
    visitSettings(Writer{store});
    return store.close();
}

} // namespace

void settingsLoad() {
    // An ini file that exists but cannot be read also leads to the registry file. If that does not
    // open either, the defaults stand.
    if (IniSettingsStore ini; ini.open(INI_FILE)) {
        settingsReadAll(ini);
    } else {
        RegistrySettingsStore registry;
        registry.open(userConfigFolder() / REGISTRY_FILE);
        settingsReadAll(registry);
    }
}

Status settingsSave() {
    // Both writes are done before either result is looked at, so a failure of the first does not
    // cost the second. If both fail, the ini file's reason is returned.
    const Status ini = settingsWriteAll(IniSettingsStore(), INI_FILE);
    const Status registry = settingsWriteAll(RegistrySettingsStore(), userConfigFolder() / REGISTRY_FILE);
    return ini ? registry : ini;
}

} // namespace korvo
