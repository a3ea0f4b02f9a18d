/*
 * Turns command bytes from the ST into settings and replies, and changes in the host's input into
 * packets; both leave through one queue, in the order they were made. ikbdWriteByte remembers the
 * command in progress and how many parameters it still lacks, acts on the command byte at once and
 * on each parameter as it comes. ikbdScan looks for changes in keys, joystick and mouse, and the
 * settings decide which joystick and mouse changes are sent.
 */
#include "chips/ikbd/ikbd.h"

#include "base/settings.h"
#include "host/run_state.h"

#include <algorithm>
#include <ctime>

namespace korvo {
namespace {

enum Command : u8 {
    RESET_ALIAS = 0x03,
    SET_BUTTON_ACTION = 0x07,
    MOUSE_RELATIVE = 0x08,
    MOUSE_ABSOLUTE = 0x09,
    MOUSE_KEYCODES = 0x0A,
    SET_THRESHOLD = 0x0B,
    SET_SCALE = 0x0C,
    INTERROGATE_MOUSE = 0x0D,
    LOAD_POSITION = 0x0E,
    Y_AT_BOTTOM = 0x0F,
    Y_AT_TOP = 0x10,
    DISABLE_MOUSE = 0x12,
    JOYSTICK_EVENTS = 0x14,
    JOYSTICK_INTERROGATION = 0x15,
    INTERROGATE_JOYSTICKS = 0x16,
    DISABLE_JOYSTICKS = 0x1A,
    SET_TIME = 0x1B,
    INTERROGATE_TIME = 0x1C,
    RESET = 0x80,
};

/// The first byte of each packet.
constexpr u8 RESET_DONE = 0xF0;
constexpr u8 MOUSE_POSITION = 0xF7;
constexpr u8 MOUSE_MOVEMENT = 0xF8;
constexpr u8 TIME_OF_DAY = 0xFC;
constexpr u8 BOTH_JOYSTICKS = 0xFD;
constexpr u8 JOYSTICK_1_EVENT = 0xFF;

constexpr u8 KEY_RELEASED = 0x80;
constexpr u8 RIGHT_BUTTON = 0x01;
constexpr u8 LEFT_BUTTON = 0x02;
constexpr u8 BUTTON_WENT_DOWN = 0x01;
constexpr u8 BUTTON_WENT_UP = 0x02;

constexpr i32 MAX_COORDINATE = 0xFFFF;

struct JoystickKey {
    HostKey key;
    JoystickBit bit;
};

constexpr JoystickKey joystickKeys[] = {{KEY_UP, JOYSTICK_UP},
                                        {KEY_DOWN, JOYSTICK_DOWN},
                                        {KEY_LEFT, JOYSTICK_LEFT},
                                        {KEY_RIGHT, JOYSTICK_RIGHT},
                                        {KEY_LEFT_CONTROL, JOYSTICK_FIRE}};

// False means that the queue had no room and the packet is lost. Only reportMovement looks at the
// result.
bool send(std::initializer_list<u8> packet) {
    return ikbd.ikbdOutputQueue.push(packet);
}

u8 joystickFromKeys(const KeyStates& keys) {
    u8 bits = 0;
    for (const auto& [key, bit] : joystickKeys)
        if (settings.bArrowForJoystick && (keys[key] & KEY_IS_DOWN))
            bits |= bit;
    return bits;
}

u8 joystickByte() {
    return joystickFromKeys(hostInput.hostKeys) | dinputJoystickBits();
}

// Replies.

u8 buttonChange(bool before, bool now) {
    if (before == now)
        return 0;
    return now ? BUTTON_WENT_DOWN : BUTTON_WENT_UP;
}

void ikbdReportMouse() {
    const IkbdState& state = ikbd.state;
    // The comparison is with the last interrogation, not the last scan, so a press and release in
    // between cancel out. Left gone down and right gone up give 1 << 2 | 2 = 6.
    const u8 left = buttonChange(ikbd.previousMouse.left, ikbd.currentMouse.left);
    const u8 right = buttonChange(ikbd.previousMouse.right, ikbd.currentMouse.right);
    send({MOUSE_POSITION, lowByte(left << 2 | right), highByte(state.absX), lowByte(state.absX),
          highByte(state.absY), lowByte(state.absY)});
    ikbd.previousMouse = ikbd.currentMouse;
}

void ikbdReportJoystick() {
    ikbd.state.joysticksEnabled = true;
    send({BOTH_JOYSTICKS, 0, joystickByte()});
}

/// The last two decimal digits.
u8 toBcd(i64 value) {
    // 2025 gives 2 << 4 | 5 = $25. The value must not be negative.
    return static_cast<u8>(value / 10 % 10 << 4 | value % 10);
}

/// The ST's clock shows the time where its user is, as the dates of the files that it writes should.
std::tm localTime() {
    using namespace std::chrono;
    const std::time_t now = system_clock::to_time_t(floor<seconds>(platform.clock->calendarTime()));
    const std::tm* local = std::localtime(&now);
    return local ? *local : std::tm{};
}

void ikbdReportTime() {
    constexpr int FIRST_YEAR = 1900;
    const std::tm now = localTime();
    send({TIME_OF_DAY, toBcd(now.tm_year + FIRST_YEAR), toBcd(now.tm_mon + 1), toBcd(now.tm_mday),
          toBcd(now.tm_hour), toBcd(now.tm_min), toBcd(now.tm_sec)});
}

void ikbdReset() {
    // Only the settings go back to their defaults. The queue is kept, so bytes queued before the
    // reset still arrive ahead of its reply.
    ikbd.state = {};
    send({RESET_DONE});
}

// Commands.

i32 parameterCount(u8 command) {
    switch (command) {
    // The reset waits for a second byte, whose value is not looked at.
    case RESET:
    case RESET_ALIAS:
    case SET_BUTTON_ACTION: return 1;
    case MOUSE_KEYCODES:
    case SET_THRESHOLD:
    case SET_SCALE: return 2;
    case MOUSE_ABSOLUTE: return 4;
    case LOAD_POSITION: return 5;
    // The time is not stored, but its six bytes must be counted, or each would be taken for a
    // command.
    case SET_TIME: return 6;
    default: return 0;
    }
}

void enableRelativeMouse() {
    ikbd.state.mouseMode = MouseMode::Relative;
    ikbd.state.mouseEnabled = true;
}

void enableJoysticks(JoystickMode mode) {
    ikbd.state.joystickMode = mode;
    ikbd.state.joysticksEnabled = true;
}

/// What a command does at once, before any parameter.
void beginCommand(u8 command) {
    IkbdState& state = ikbd.state;
    switch (command) {
    case SET_BUTTON_ACTION: state.mouseEnabled = true; break;
    case MOUSE_RELATIVE:
    case MOUSE_KEYCODES: enableRelativeMouse(); break;
    case MOUSE_ABSOLUTE: state.mouseMode = MouseMode::Absolute; break;
    case INTERROGATE_MOUSE: ikbdReportMouse(); break;
    case Y_AT_BOTTOM: state.yAtTop = false; break;
    case Y_AT_TOP: state.yAtTop = true; break;
    case DISABLE_MOUSE: state.mouseEnabled = false; break;
    case JOYSTICK_EVENTS: enableJoysticks(JoystickMode::Events); break;
    case JOYSTICK_INTERROGATION: enableJoysticks(JoystickMode::Interrogation); break;
    case INTERROGATE_JOYSTICKS: ikbdReportJoystick(); break;
    case DISABLE_JOYSTICKS: state.joysticksEnabled = false; break;
    case INTERROGATE_TIME: ikbdReportTime(); break;
    }
}

/// For the commands that end with an X and a Y of `width` bytes each, high byte first.
void storeCoordinateByte(i32& x, i32& y, i32 width, u8 byte) {
    // ikbdWriteByte has already counted this byte off, so the count is of the bytes still to come.
    // LOAD_POSITION has five: the first sees 4, which is not below 2 * 2, and is skipped; 3 and 2
    // are the high and low bytes of X, 1 and 0 those of Y.
    const i32 following = ikbd.ikbdParamsPending;
    if (following >= 2 * width)
        return;
    i32& field = following >= width ? x : y;
    field = withByte(field, following % width, byte);
}

void takeParameter(u8 command, u8 byte) {
    IkbdState& state = ikbd.state;
    switch (command) {
    case RESET:
    case RESET_ALIAS: ikbdReset(); break;
    case SET_BUTTON_ACTION: state.buttonAction = byte; break;
    case MOUSE_ABSOLUTE: storeCoordinateByte(state.maxX, state.maxY, 2, byte); break;
    case MOUSE_KEYCODES: storeCoordinateByte(state.keycodeDeltaX, state.keycodeDeltaY, 1, byte); break;
    case SET_THRESHOLD: storeCoordinateByte(state.thresholdX, state.thresholdY, 1, byte); break;
    case SET_SCALE: storeCoordinateByte(state.scaleX, state.scaleY, 1, byte); break;
    case LOAD_POSITION: storeCoordinateByte(state.absX, state.absY, 2, byte); break;
    }
}

// The scan.

void reportKeys() {
    // The bound stays below 0x100, which a u8 counter could never reach.
    for (u8 key = 0; key < 0xFF; ++key) {
        const u8 scancode = hostInput.scancodeMap[key];
        const bool changed = (hostInput.hostKeys[key] ^ hostInput.hostKeysPrevious[key]) & KEY_IS_DOWN;
        // A scancode of 0 marks a key the ST lacks. A key with scancode $1E sends $1E going down
        // and $9E coming up.
        if (changed && scancode != 0)
            send({isHostKeyDown(key) ? scancode : lowByte(scancode | KEY_RELEASED)});
    }
}

/// Returns whether a key that stands in for the joystick has changed.
bool scanKeys() {
    dinputReadKeyboard();
    if (hostInput.hostKeys == hostInput.hostKeysPrevious)
        return false;
    reportKeys();
    return joystickFromKeys(hostInput.hostKeys) != joystickFromKeys(hostInput.hostKeysPrevious);
}

void scanJoystick(bool keysChanged) {
    const u8 stick = dinputJoystickBits();
    const bool changed = keysChanged || stick != ikbd.lastJoystick;
    // Stored even while events are off, so that turning them on does not report an old change.
    ikbd.lastJoystick = stick;
    if (changed && ikbd.state.joystickMode == JoystickMode::Events && ikbd.state.joysticksEnabled)
        send({JOYSTICK_1_EVENT, joystickByte()});
}

/// Takes as much of a distance as a packet can hold.
u8 takeStep(i32& distance) {
    const i32 step = std::clamp(distance, -128, 127);
    distance -= step;
    return lowByte(step);
}

void reportMovement(MouseReport mouse) {
    const u8 header = MOUSE_MOVEMENT | (mouse.left ? LEFT_BUTTON : 0) | (mouse.right ? RIGHT_BUTTON : 0);
    // The body runs at least once, so a button change without movement still sends a packet with
    // zero distances. A dx of 300 goes out as 127, 127 and 46. If the queue fills up, the rest of
    // the distance is dropped.
    do {
        if (!send({header, takeStep(mouse.dx), takeStep(mouse.dy)}))
            return;
    } while (mouse.dx != 0 || mouse.dy != 0);
}

i32 moveWithin(i32 position, i32 distance, i32 limit) {
    // Clamping the distance, not the sum, keeps a large distance from overflowing. From 310 with a
    // limit of 319, a move of 20 becomes 9. A position beyond a newly lowered limit is pulled back
    // to it, even by a move of 0. The limit must not be negative.
    return position + std::clamp(distance, -position, limit - position);
}

void scanMouse() {
    IkbdState& state = ikbd.state;
    const MouseReport& mouse = ikbd.currentMouse = dinputReadMouse();
    // The position is followed in both modes and with the mouse disabled, so an interrogation
    // finds it up to date.
    state.absX = moveWithin(state.absX, mouse.dx, state.maxX);
    state.absY = moveWithin(state.absY, mouse.dy, state.maxY);

    const bool changed = mouse.dx != 0 || mouse.dy != 0 || mouse.leftChanged || mouse.rightChanged;
    // reportMovement gets a copy and uses up its distances, which leaves currentMouse whole for
    // the next interrogation.
    if (changed && state.mouseEnabled && state.mouseMode != MouseMode::Absolute)
        reportMovement(mouse);
}

void chunkFields(auto& stream, IkbdState& state) {
    snapshotVersion(stream, 1);
    snapshotFields(stream, state.mouseMode, state.yAtTop, state.mouseEnabled, state.buttonAction, state.maxY,
                   state.maxX, state.keycodeDeltaY, state.keycodeDeltaX, state.thresholdY, state.thresholdX,
                   state.scaleY, state.scaleX, state.absY, state.absX, state.joystickMode,
                   state.joysticksEnabled, state.paused);
}

} // namespace

void ikbdWriteByte(u8 byte) {
    ikbd.state.paused = false;
    if (ikbd.ikbdParamsPending > 0) {
        // Counted off before the call, because storeCoordinateByte tells the bytes apart by how
        // many follow.
        --ikbd.ikbdParamsPending;
        takeParameter(ikbd.ikbdCurrentCommand, byte);
    } else {
        ikbd.ikbdCurrentCommand = byte;
        ikbd.ikbdParamsPending = parameterCount(byte);
        beginCommand(byte);
    }
}

void ikbdScan() {
    if (!isEmulating())
        return;
    // The keys come first because this reads the keyboard, and the joystick packet includes the
    // keys that stand in for the stick.
    const bool joystickKeysChanged = scanKeys();
    scanJoystick(joystickKeysChanged);
    scanMouse();
}

void ikbdResetMouse() {
    ikbd.state.mouseEnabled = true;
}

void ikbdSaveChunk(ByteWriter& out) {
    chunkFields(out, ikbd.state);
}

ChunkApply ikbdLoadChunk(ByteReader& in) {
    IkbdState loaded;
    chunkFields(in, loaded);
    // moveWithin relies on positions and limits that are not negative, and a report has two bytes
    // for each coordinate.
    for (i32* coordinate : {&loaded.maxX, &loaded.maxY, &loaded.absX, &loaded.absY})
        *coordinate = std::clamp(*coordinate, 0, MAX_COORDINATE);
    return [loaded] {
        ikbd.state = loaded;
        // Bytes still queued belong to the session that the load replaces.
        ikbd.ikbdOutputQueue = {};
    };
}

} // namespace korvo
