#include "platform/sdl/sdl_gui.h"

#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace korvo {
namespace {

/// Dear ImGui shows the result of an event a frame or two after it has seen it.
constexpr int FRAMES_AFTER_EVENT = 3;

std::optional<ImGuiMouseButton> imguiButton(u8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return ImGuiMouseButton_Left;
    case SDL_BUTTON_RIGHT: return ImGuiMouseButton_Right;
    case SDL_BUTTON_MIDDLE: return ImGuiMouseButton_Middle;
    default: return {};
    }
}

template <class T> std::span<T> itemsOf(ImVector<T>& vector) {
    return {vector.begin(), vector.end()};
}

} // namespace

void SdlGui::open(SDL_Window* window, SDL_Renderer* renderer, ImVec2 canvas) {
    window_ = window;
    renderer_ = renderer;
    canvas_ = canvas;
    outerContext_ = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);
    framesOwed_ = FRAMES_AFTER_EVENT;
}

void SdlGui::close() {
    if (!context_)
        return;
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(outerContext_);
    *this = {};
}

void SdlGui::handle(const SDL_Event& event) {
    if (context_)
        events_.push_back(event);
}

void SdlGui::dropInput() {
    if (!context_)
        return;
    events_.clear();
    buttons_ = {};
    modifiers_ = 0;
    textIsShortcut_ = false;
    ImGui::GetIO().ClearInputKeys();
    framesOwed_ = FRAMES_AFTER_EVENT;
}

SdlGui::Placement SdlGui::placeIn(int width, int height) const {
    const ImVec2 room(static_cast<float>(width), static_cast<float>(height));
    const float scale = std::min(room.x / canvas_.x, room.y / canvas_.y);
    return {{SDL_floorf((room.x - canvas_.x * scale) / 2), SDL_floorf((room.y - canvas_.y * scale) / 2)},
            scale};
}

SdlGui::Placement SdlGui::placeInPixels() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return placeIn(width, height);
}

ImVec2 SdlGui::toCanvas(int x, int y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const auto [origin, scale] = placeIn(width, height);
    return {(static_cast<float>(x) - origin.x) / scale, (static_cast<float>(y) - origin.y) / scale};
}

float SdlGui::scale() {
    return placeInPixels().scale;
}

bool SdlGui::frameDue() {
    return framesOwed_ > 0 || !events_.empty() || (wakeUp_ && platform.clock->now() >= *wakeUp_);
}

void SdlGui::requestFrame(Duration after) {
    const Duration time = platform.clock->now() + after;
    wakeUp_ = std::min(wakeUp_.value_or(time), time);
}

/// Left Alt with a letter or a digit presses the button that has it underlined. The character is taken from
/// the key, in the frame in which Alt is held, and the text that the system may send after it is dropped:
/// the button is pressed once, whichever key is let go first. Right Alt is AltGr on many keyboards, and
/// what it types is left to be typed.
void SdlGui::takeShortcut(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN)
        return;
    const SDL_Keycode symbol = key.keysym.sym;
    textIsShortcut_ = (key.keysym.mod & KMOD_LALT) && !(key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) &&
                      symbol < 0x80 && std::isalnum(symbol);
    if (textIsShortcut_ && !key.repeat)
        ImGui::GetIO().AddInputCharacter(symbol);
}

/// True for a press or a release.
bool SdlGui::take(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION: pointer_ = toCanvas(event.motion.x, event.motion.y); return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        pointer_ = toCanvas(event.button.x, event.button.y);
        if (const auto button = imguiButton(event.button.button))
            buttons_[*button] = event.button.state == SDL_PRESSED;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        takeShortcut(event.key);
        modifiers_ = event.key.keysym.mod;
        ImGui_ImplSDL2_ProcessEvent(&event);
        return !event.key.repeat;
    case SDL_TEXTINPUT:
        if (!std::exchange(textIsShortcut_, false))
            ImGui_ImplSDL2_ProcessEvent(&event);
        return false;
    default: ImGui_ImplSDL2_ProcessEvent(&event); return false;
    }
}

/// Dear ImGui only looks at states, and its backend at the newest ones. Giving it one press or release in
/// a frame, with the pointer and the modifiers of that moment, keeps fast taps and clicks from being lost.
void SdlGui::takeEvents() {
    for (bool pressed = false; !pressed && !events_.empty(); events_.pop_front()) {
        pressed = take(events_.front());
        framesOwed_ = FRAMES_AFTER_EVENT;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer_.value_or(ImVec2(-FLT_MAX, -FLT_MAX));
    std::ranges::copy(buttons_, io.MouseDown);
    io.KeyShift = modifiers_ & KMOD_SHIFT;
    io.KeyCtrl = modifiers_ & KMOD_CTRL;
    io.KeyAlt = modifiers_ & KMOD_ALT;
}

void SdlGui::beginFrame() {
    framesOwed_ = std::max(framesOwed_ - 1, 0);
    wakeUp_.reset();
    if (!ImGui::GetIO().Fonts->IsBuilt())
        ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    takeEvents();
    ImGui::GetIO().DisplaySize = canvas_;
    ImGui::NewFrame();
}

void SdlGui::endFrame() {
    ImGui::Render();
    ImDrawData& picture = *ImGui::GetDrawData();
    const Placement placement = placeInPixels();
    const auto place = [&](float& x, float& y) {
        x = placement.origin.x + x * placement.scale;
        y = placement.origin.y + y * placement.scale;
    };
    for (ImDrawList* list : std::span(picture.CmdLists, picture.CmdListsCount)) {
        for (ImDrawVert& vertex : itemsOf(list->VtxBuffer))
            place(vertex.pos.x, vertex.pos.y);
        for (ImDrawCmd& command : itemsOf(list->CmdBuffer)) {
            place(command.ClipRect.x, command.ClipRect.y);
            place(command.ClipRect.z, command.ClipRect.w);
        }
    }
    place(picture.DisplaySize.x, picture.DisplaySize.y);
    picture.FramebufferScale = {1, 1};

    SDL_RenderClear(renderer_);
    ImGui_ImplSDLRenderer_RenderDrawData(&picture);
    SDL_RenderPresent(renderer_);
}

void* SdlGui::setPicture(std::span<const u16> pixels, i32 width) {
    if (!picture_)
        picture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STATIC, width,
                                         static_cast<int>(pixels.size()) / width));
    SDL_UpdateTexture(picture_.get(), nullptr, pixels.data(), width * static_cast<int>(sizeof(u16)));
    return picture_.get();
}

} // namespace korvo
