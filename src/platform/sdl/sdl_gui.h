#pragma once

#include "platform/platform.h"
#include "platform/sdl/sdl_handles.h"

#include <imgui.h>

#include <deque>

namespace korvo {

/// A Dear ImGui context on one window. The canvas keeps its shape, as large as fits and centred.
class SdlGui : public Gui {
public:
    void open(SDL_Window* window, SDL_Renderer* renderer, ImVec2 canvas);
    void close();
    void handle(const SDL_Event& event);
    /// For when the keyboard and the mouse go elsewhere, so that their releases will not be seen.
    void dropInput();

    float scale() override;
    bool frameDue() override;
    void requestFrame(Duration after) override;
    void beginFrame() override;
    void endFrame() override;
    void* setPicture(std::span<const u16> pixels, i32 width) override;

private:
    struct Placement {
        ImVec2 origin;
        float scale;
    };

    Placement placeIn(int width, int height) const;
    Placement placeInPixels() const;
    ImVec2 toCanvas(int x, int y) const;
    void takeEvents();
    bool take(const SDL_Event& event);
    void takeShortcut(const SDL_KeyboardEvent& key);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    ImGuiContext* context_ = nullptr;
    ImGuiContext* outerContext_ = nullptr;
    ImVec2 canvas_;
    SdlHandle<SDL_Texture> picture_;

    std::deque<SDL_Event> events_;
    std::optional<ImVec2> pointer_;
    std::array<bool, 3> buttons_{};
    u16 modifiers_ = 0;
    bool textIsShortcut_ = false; ///< The text that follows is that of an Alt shortcut's key.

    int framesOwed_ = 0;
    std::optional<Duration> wakeUp_;
};

} // namespace korvo
