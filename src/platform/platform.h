// Everything that Korvo asks of the computer it runs on. There are two forms: sdl/ for people, and
// headless/ for the tests and the benchmark. Making one of them fills `platform`.

#pragma once

#include "base/types.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace korvo {

using Duration = std::chrono::nanoseconds;

struct Clock {
    virtual ~Clock() = default;
    /// Monotonic, from an arbitrary start.
    virtual Duration now() = 0;
    virtual void sleep(Duration duration) = 0;
    virtual std::chrono::system_clock::time_point calendarTime() = 0;
};

enum class MessageKind { Note, Warning, Error, Question };

struct Message {
    MessageKind kind;
    std::string title;
    std::string text;
};

inline void logMessage(const Message& message) {
    std::fprintf(stderr, "%s: %s\n", message.title.c_str(), message.text.c_str());
}

struct Window {
    virtual ~Window() = default;
    /// Handles the host's events without waiting. True once the program has been asked to end.
    virtual bool pump() = 0;
    /// Sleeps until there is something to pump, or at most that long.
    virtual void waitForEvent(Duration longest) = 0;
    virtual void requestQuit() = 0;
    virtual void showCursor(bool visible) = 0;
    /// A box of the host's own, for when the menu is not there to show one. Waits for the user, and returns
    /// false only for a Question answered with No.
    virtual bool messageBox(const Message& message) = 0;
};

struct DisplayMode {
    i32 width = 0;
    i32 height = 0;
    i32 refreshRate = 0; ///< 0 when the host does not tell.
};

struct Monitor {
    std::string name;
    DisplayMode desktop;
    std::vector<DisplayMode> modes;
};

struct DisplaySetup {
    std::string title;
    i32 monitor = 0;
    bool fullscreen = false;
    DisplayMode mode; ///< For full screen.
};

inline constexpr i32 CANVAS_WIDTH = 800;
inline constexpr i32 CANVAS_HEIGHT = 600;

/// The display's two R5G6B5 pictures, both CANVAS_WIDTH wide.
enum class HostSurface {
    BackBuffer, ///< CANVAS_HEIGHT rows, shown at their own size and centred.
    Texture,    ///< Half as many rows, stretched over the whole window or screen.
};

struct Display {
    virtual ~Display() = default;
    /// Nothing when the host has no display system at all.
    virtual std::optional<std::vector<Monitor>> monitors() = 0;
    /// Opens the main window.
    virtual bool open(const DisplaySetup& setup) = 0;
    virtual void close() = 0;
    /// Empty while the surface cannot be had.
    virtual std::span<u16> pixels(HostSurface surface) = 0;
    virtual bool present(HostSurface surface, bool smooth) = 0;
    /// Whether the host promises that present() waits for the vertical blank.
    virtual bool presentsAtVerticalBlank() = 0;
};

inline constexpr i32 SAMPLE_RATE = 44'100;
inline constexpr u32 RING_SAMPLES = 4096;
using Samples = std::chrono::duration<i64, std::ratio<1, SAMPLE_RATE>>;

/// The steps of setting up sound, to name the one that failed.
enum class AudioFault { Device, Sharing, PrimaryBuffer, Format, RingBuffer };

/// A ring of 16-bit mono samples that the sound card plays round and round.
struct Audio {
    virtual ~Audio() = default;
    virtual std::optional<AudioFault> open(bool heardWithoutFocus) = 0;
    virtual void close() = 0;
    /// Silences the ring and plays it from its start.
    virtual void restart() = 0;
    virtual void stop() = 0;
    /// The sample that will be played next.
    virtual u32 playCursor() = 0;
    virtual void write(u32 position, std::span<const i16> samples) = 0;
};

/// By key code (see keys.h); bit 7 is set while the key is down.
using KeyStates = std::array<u8, 256>;
inline constexpr u8 KEY_IS_DOWN = 0x80;

struct MouseState {
    i32 dx = 0; ///< Since the last read.
    i32 dy = 0;
    bool left = false;
    bool right = false;
};

struct JoystickState {
    i32 x = 0; ///< -1000 to 1000.
    i32 y = 0;
    bool fire = false;
};

/// The steps of setting up input, to name the one that failed.
enum class InputFault { System, Mouse, MouseFormat, MouseSharing, Keyboard, KeyboardFormat, KeyboardSharing };

struct Input {
    virtual ~Input() = default;
    virtual std::optional<InputFault> open() = 0;
    virtual void close() = 0;
    /// While captured, the keyboard and the mouse are the ST's; otherwise they are the menu's.
    virtual void capture(bool captured) = 0;
    virtual const KeyStates& keyboard() = 0;
    virtual MouseState readMouse() = 0;
    /// Nothing when there is no joystick.
    virtual std::optional<JoystickState> readJoystick() = 0;
};

/// Carries Dear ImGui's input and output for the menu, which sees a canvas of CANVAS_WIDTH x
/// CANVAS_HEIGHT units whatever the window's real size.
struct Gui {
    virtual ~Gui() = default;
    /// Real pixels to a unit; fonts must be built that much larger to be sharp.
    virtual float scale() = 0;
    /// Whether input, the window system or requestFrame() calls for a new frame.
    virtual bool frameDue() = 0;
    virtual void requestFrame(Duration after = {}) = 0;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    /// Sets the one picture that the menu can show (red in bits 14-10, top row first) and returns its id.
    virtual void* setPicture(std::span<const u16> pixels, i32 width) = 0;
};

struct Platform {
    Clock* clock = nullptr;
    Window* window = nullptr;
    Display* display = nullptr;
    Audio* audio = nullptr;
    Input* input = nullptr;
    Gui* gui = nullptr;
};

inline Platform platform;

} // namespace korvo
