/*
 * Draws the dialog at the front of the queue on a layer of its own and sends its answer to
 * dialogAnswer(). A dialog with an entry becomes a text question of fixed size; any other becomes
 * a message whose frame is measured from its text. The queue must not be empty when dialogDraw()
 * is called.
 */
#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>

namespace korvo {
namespace {

constexpr float MARGIN = 18;
constexpr float SIGN_SIZE = 32;
constexpr float BUTTON_HEIGHT = 24;
constexpr float MIN_WIDTH = 260;
constexpr float MAX_WIDTH = 620;
constexpr float MAX_TEXT_WIDTH = 440;

/// Lets a dialog's two buttons, and the keys that stand for them, answer it.
void drawAnswers(const Dialog& dialog, Box acceptBox, Box refuseBox) {
    // A dangerous dialog makes refusing the default. Both results are kept before they are tested,
    // so that an accepting click does not leave the other button undrawn.
    const bool accepted =
        dialog.dangerous ? button(acceptBox, dialog.accept) : defaultButton(acceptBox, dialog.accept);
    const bool refused = !dialog.refuse.empty() && (dialog.dangerous ? defaultButton(refuseBox, dialog.refuse)
                                                                     : button(refuseBox, dialog.refuse));
    // Escape refuses. The answer takes the dialog out of the queue, which ends the life of
    // `dialog`, so nothing may use it afterwards.
    if (accepted || refused || keyPressed(ImGuiKey_Escape, false))
        dialogAnswer(accepted);
}

void drawMessage(const Dialog& dialog) {
    const std::string text = asUtf8(dialog.message.text);
    const float signRoom = dialog.message.kind == MessageKind::Note ? 0 : SIGN_SIZE + MARGIN;
    const ImVec2 size = textSize(text, Font::Normal, MAX_TEXT_WIDTH);
    const float bodyHeight = std::max(size.y, SIGN_SIZE);
    // A warning with 100 units of text and a short title wants 50 + 100 + 36 = 186 and gets
    // MIN_WIDTH.
    const float wanted =
        std::max(signRoom + size.x, textSize(dialog.message.title, Font::Bold).x) + 2 * MARGIN;
    const Box inside = dialogFrame(dialog.message.title, {std::clamp(std::ceil(wanted), MIN_WIDTH, MAX_WIDTH),
                                                          bodyHeight + BUTTON_HEIGHT + 3 * MARGIN})
                           .inset(MARGIN, MARGIN);

    drawMessageSign(dialog.message.kind, inside.part(0, 0, SIGN_SIZE, SIGN_SIZE));
    // The width must be the one that textSize() wrapped at, or the lines would break elsewhere.
    drawParagraph(inside.part(signRoom, (bodyHeight - size.y) / 2, MAX_TEXT_WIDTH, size.y), text,
                  TEXT_COLOUR);

    const Box row = inside.part(0, inside.height - BUTTON_HEIGHT, inside.width, BUTTON_HEIGHT);
    drawAnswers(dialog, buttonIn(row, dialog.refuse.empty() ? 0 : 1), buttonIn(row, 0));
}

void drawTextQuestion(Dialog& dialog) {
    const Box inside = dialogFrame(dialog.message.title, CANVAS.at(0, 0, 147, 61).size());
    label(inside.at(7, 10, 43, 14), dialog.message.text);
    textField(inside.at(52, 10, 88, 14), *dialog.entry, ImGuiInputTextFlags_CharsUppercase);
    drawAnswers(dialog, inside.at(90, 40, 50, 14), inside.at(7, 40, 50, 14));
}

} // namespace

void dialogDraw() {
    const Layer layer("dialog", true);
    if (dialogs.front().entry)
        drawTextQuestion(dialogs.front());
    else
        drawMessage(dialogs.front());
}

} // namespace korvo
