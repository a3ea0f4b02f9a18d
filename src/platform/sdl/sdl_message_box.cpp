/*
 * Shows a message in a small window with its own renderer and Dear ImGui context, and loops until
 * it is answered or has to go. Each turn takes the waiting events, draws if a frame is due, and
 * sleeps briefly. The answer comes out of the drawing, since Dear ImGui reports a button's click
 * from the call that draws it. Leaving without an answer counts as false.
 */
#include "platform/sdl/sdl_message_box.h"

#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace korvo {
namespace {

using namespace std::chrono_literals;

constexpr int WIDTH = 460;
constexpr float MARGIN = 20;
constexpr float FONT_SIZE = 16;
const ImVec2 buttonSize(84, 28);

bool someoneCanSee() {
    if (!startSdlVideo())
        return false;
    // These two drivers start without trouble but show nothing, so a box on them would wait for an
    // answer that nobody can give.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "dummy" && driver != "offscreen";
}

/// The window has to exist before its font does, so the height of the text is a generous guess.
int heightFor(const std::string& text) {
    constexpr int CHARACTERS_PER_LINE = 45;
    // 100 bytes with one line break count as 1 + 1 + 2 = 4 lines, which makes the window 3 * 20 +
    // 28 + 4 * 16 = 152 high.
    const auto lines = 1 + std::ranges::count(text, '\n') + std::ssize(text) / CHARACTERS_PER_LINE;
    return static_cast<int>(3 * MARGIN + buttonSize.y + static_cast<float>(lines) * FONT_SIZE);
}

void setLook(float scale) {
    const char* font = KORVO_FONT_FOLDER "/DejaVuSans.ttf";
    if (std::error_code ignored; std::filesystem::exists(font, ignored)) {
        // The font is loaded at its size in real pixels and scaled back for the layout, which
        // keeps it sharp: at a scale of 2 it is loaded at 32 and laid out at 16. Without the file,
        // Dear ImGui falls back on its built-in font.
        ImGui::GetIO().Fonts->AddFontFromFileTTF(font, FONT_SIZE * scale);
        ImGui::GetIO().FontGlobalScale = 1 / scale;
    }
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {MARGIN, MARGIN};
    style.WindowBorderSize = 0;
    style.FrameRounding = 3;
    style.Colors[ImGuiCol_Text] = ImColor(200, 200, 255);
    style.Colors[ImGuiCol_WindowBg] = ImColor(12, 14, 32);
}

bool pressed(std::initializer_list<SDL_Scancode> keys) {
    return std::ranges::any_of(keys, [](SDL_Scancode key) { return ImGui::IsKeyPressed(key, false); });
}

/// As in the menu, a letter answers only with Alt held: a plain one may be a stray key.
bool letterPressed(SDL_Scancode key) {
    return ImGui::GetIO().KeyAlt && !ImGui::GetIO().KeyCtrl && pressed({key});
}

std::optional<bool> drawButtons(bool question) {
    const float count = question ? 2 : 1;
    // Sets the buttons against the right margin: two take 2 * (84 + 20) = 208, so the first starts
    // at 460 - 208 = 252.
    ImGui::SetCursorPos(
        {WIDTH - count * (buttonSize.x + MARGIN), ImGui::GetWindowHeight() - MARGIN - buttonSize.y});
    std::optional<bool> answer;
    if (ImGui::Button(question ? "Yes" : "OK", buttonSize) ||
        pressed({SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) || (question && letterPressed(SDL_SCANCODE_Y)))
        answer = true;
    ImGui::SameLine(0, MARGIN);
    // Escape answers false even where there is only an OK button. Being tested last, it also wins
    // over Return in the same frame.
    if ((question && ImGui::Button("No", buttonSize)) || pressed({SDL_SCANCODE_ESCAPE}) ||
        (question && letterPressed(SDL_SCANCODE_N)))
        answer = false;
    return answer;
}

std::optional<bool> draw(Gui& gui, const Message& message) {
    gui.beginFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("message", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::TextWrapped("%s", message.text.c_str());
    const std::optional<bool> answer = drawButtons(message.kind == MessageKind::Question);
    ImGui::End();
    gui.endFrame();
    return answer;
}

/// False when the box has to go. A request to quit is left for the main loop to find.
bool pumpBox(SDL_Window* window, SdlGui& gui) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) {
            // The loop must end here, as another poll would fetch the same event again.
            SDL_PushEvent(&event);
            return false;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(window))
            return false;
        gui.handle(event);
    }
    return true;
}

} // namespace

bool showMessageWindow(const Message& message) {
    if (!someoneCanSee())
        return false;
    const int height = heightFor(message.text);
    const SdlHandle<SDL_Window> window(SDL_CreateWindow(message.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                        SDL_WINDOWPOS_CENTERED, WIDTH, height,
                                                        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    // Without a window this fails too, so the one test below covers both. The window stays hidden
    // until then.
    const SdlHandle<SDL_Renderer> renderer(SDL_CreateRenderer(window.get(), -1, 0));
    if (!renderer)
        return false;
    SDL_ShowWindow(window.get());

    SdlGui gui;
    gui.open(window.get(), renderer.get(), {WIDTH, static_cast<float>(height)});
    // This changes the context that open() has just made current, so it cannot come earlier.
    setLook(gui.scale());
    std::optional<bool> answer;
    while (!answer && pumpBox(window.get(), gui)) {
        if (gui.frameDue())
            answer = draw(gui, message);
        platform.clock->sleep(10ms);
    }
    // Puts back the Dear ImGui context that was current before. SdlGui has no destructor to do it,
    // and the renderer must still be alive.
    gui.close();
    return answer.value_or(false);
}

} // namespace korvo
