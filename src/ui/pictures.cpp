/*
 * Paints the icons and larger pictures of the menu into the current Dear ImGui window. Pen does
 * most of the work: it maps a grid of coordinates onto a box, and every length it is given, line
 * widths included, grows with the box. Nothing is kept between frames, and what is drawn later
 * covers what came before, so the order of the calls in a picture matters. The functions must run
 * inside a frame with a window open.
 */
#include "ui/pictures.h"

#include "ui/widgets.h"

#include <numbers>

namespace korvo {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float ICON_GRID = 16;
constexpr Colour RED = rgb(255, 50, 63);

using Points = std::initializer_list<ImVec2>;

/// Draws in one colour, on a grid that is laid over a box.
class Pen {
public:
    // Only the width sets the scale, for both directions, so nothing is stretched: a box 32 wide
    // with a grid of 16 gives steps of 2, and the point (8, 8) lands 16 right of and 16 below the
    // corner.
    Pen(Box box, float gridWidth, Colour colour) : box_(box), step_(box.width / gridWidth), colour_(colour) {}

    // Gets the grid's width back from the step: 32 / 2 = 16.
    Pen with(Colour colour) const { return {box_, box_.width / step_, colour}; }

    void line(Points points, float width = 1.3f, ImDrawFlags flags = 0) const {
        trace(points);
        // PathStroke and PathFillConvex empty the path when they are done, so each trace starts
        // from nothing.
        out_.PathStroke(colour_, flags, width * step_);
    }
    void loop(Points points) const { line(points, 1.3f, ImDrawFlags_Closed); }
    /// Convex, and clockwise.
    void shape(Points points) const {
        // Dear ImGui builds the smooth edge from the winding order, hence clockwise: the Up arrow
        // goes from its tip to the lower right, then to the lower left.
        trace(points);
        out_.PathFillConvex(colour_);
    }
    void block(ImVec2 from, ImVec2 to, float rounding = 0) const {
        out_.AddRectFilled(place(from), place(to), colour_, rounding * step_);
    }
    void frame(ImVec2 from, ImVec2 to, float rounding = 1) const {
        out_.PathRect(place(from), place(to), rounding * step_);
        out_.PathStroke(colour_, ImDrawFlags_Closed, 1.3f * step_);
    }
    void disc(ImVec2 centre, float radius) const {
        out_.AddCircleFilled(place(centre), radius * step_, colour_);
    }
    /// Clockwise from three o'clock, in turns.
    void arc(ImVec2 centre, float radius, float from = 0, float to = 1, float width = 1.3f) const {
        // Angles grow clockwise because y points down, and may start below 0: from -0.13 to 0.13
        // is a bow centred on three o'clock.
        out_.PathArcTo(place(centre), radius * step_, from * 2 * PI, to * 2 * PI, 32);
        out_.PathStroke(colour_, 0, width * step_);
    }

private:
    ImVec2 place(ImVec2 point) const { return {box_.x + point.x * step_, box_.y + point.y * step_}; }
    void trace(Points points) const {
        for (const ImVec2 point : points)
            out_.PathLineTo(place(point));
    }

    Box box_;
    float step_;
    Colour colour_;
    // Fetched when the Pen is made, which ties it to the window of that moment; make one for each
    // drawing and don't store it.
    ImDrawList& out_ = *ImGui::GetWindowDrawList();
};

void folderIcon(const Pen& pen) {
    pen.block({1, 2.5f}, {7.5f, 6}, 1.2f);
    pen.block({1, 4}, {15, 13.5f}, 1.2f);
}

void archiveIcon(const Pen& pen) {
    folderIcon(pen);
    for (const float y : {4.f, 6.f, 8.f})
        pen.with(BLACK).block({9, y}, {12, y + 1});
    pen.with(BLACK).block({9, 10}, {12, 12});
}

void floppyIcon(const Pen& pen) {
    pen.loop({{2.5f, 2.5f}, {11.5f, 2.5f}, {13.5f, 4.5f}, {13.5f, 13.5f}, {2.5f, 13.5f}});
    pen.block({5, 2.5f}, {10, 6});
    pen.block({5, 9}, {11, 13.5f});
}

void monitorIcon(const Pen& pen) {
    pen.frame({1.5f, 2.5f}, {14.5f, 11.5f});
    pen.block({7, 11.5f}, {9, 14});
    pen.line({{4.5f, 14.3f}, {11.5f, 14.3f}});
}

void chipIcon(const Pen& pen) {
    pen.frame({3.5f, 3.5f}, {12.5f, 12.5f});
    pen.block({6, 6}, {10, 10});
    // Each value of along gives one pin on each of the four sides, twelve in all. Those at 1 end
    // at 3.5 and those at 12.5 start there, just on the frame.
    for (const float along : {5.5f, 8.f, 10.5f})
        for (const float edge : {1.f, 12.5f}) {
            pen.line({{along, edge}, {along, edge + 2.5f}}, 1);
            pen.line({{edge, along}, {edge + 2.5f, along}}, 1);
        }
}

void speakerIcon(const Pen& pen) {
    pen.block({1, 5.5f}, {5, 10.5f});
    pen.shape({{4, 5.5f}, {8.5f, 2}, {8.5f, 14}, {4, 10.5f}});
    pen.arc({8, 8}, 3.5f, -0.13f, 0.13f);
    pen.arc({8, 8}, 6.5f, -0.13f, 0.13f);
}

void joystickIcon(const Pen& pen) {
    pen.disc({8, 3.8f}, 2.8f);
    pen.line({{8, 5}, {8, 11}}, 1.8f);
    pen.block({2.8f, 9.2f}, {5.2f, 12}, 0.6f);
    pen.block({1.5f, 11}, {14.5f, 15}, 1.2f);
}

void powerIcon(const Pen& pen) {
    // Runs for 0.8 of a turn and leaves 0.65 to 0.85 open: a gap centred on 0.75, twelve o'clock,
    // where the upright line goes.
    pen.arc({8, 8.7f}, 5.6f, -0.15f, 0.65f, 1.6f);
    pen.line({{8, 1.2f}, {8, 8.5f}}, 1.6f);
}

void expandIcon(const Pen& pen) {
    pen.line({{1.5f, 6.5f}, {1.5f, 2.5f}, {6, 2.5f}});
    pen.line({{10, 2.5f}, {14.5f, 2.5f}, {14.5f, 6.5f}});
    pen.line({{14.5f, 9.5f}, {14.5f, 13.5f}, {10, 13.5f}});
    pen.line({{6, 13.5f}, {1.5f, 13.5f}, {1.5f, 9.5f}});
}

void cameraIcon(const Pen& pen) {
    pen.frame({1.5f, 4.5f}, {14.5f, 13.5f}, 1.5f);
    pen.block({5, 2}, {11, 4.5f}, 0.8f);
    pen.arc({8, 9}, 2.4f);
}

/// A raven's head, with the lines of a picture tube across it.
void drawEmblem(Box box) {
    const Pen pen(box, 48, ACCENT_COLOUR);
    pen.block({2, 2}, {46, 46}, 10);
    for (const float y : {26.f, 31.f, 36.f})
        pen.with(rgb(70, 92, 214)).block({2, y}, {46, y + 2});
    const Pen raven = pen.with(rgb(6, 6, 20));
    raven.disc({21, 20}, 10);
    raven.shape({{25, 12.5f}, {35, 15.5f}, {43, 22.5f}, {27, 25}});
    raven.shape({{11.2f, 19}, {30, 23}, {28.5f, 33}, {31, 46}, {12, 46}, {7, 44.5f}});
    pen.with(WHITE).disc({24, 17.5f}, 1.9f);
}

void drawReel(const Pen& pen, ImVec2 centre, float tape) {
    pen.with(rgb(70, 72, 118)).disc(centre, 26);
    pen.with(rgb(20, 18, 34)).disc(centre, tape);
    pen.with(TEXT_COLOUR).arc(centre, 26, 0, 1, 1.5f);
    // The spokes are arcs so thick that they become wedges: radius 16 and width 19 reach from 6.5
    // to 25.5. The hub of 7, drawn after them, hides their inner ends.
    for (const float turn : {0.08f, 0.413f, 0.747f})
        pen.with(MUTED_COLOUR).arc(centre, 16, turn, turn + 0.12f, 19);
    pen.with(TEXT_COLOUR).disc(centre, 7);
    pen.with(CONTROL_COLOUR).disc(centre, 2.5f);
}

} // namespace

void drawIcon(Icon icon, Box box, Colour colour) {
    const Pen pen(box, ICON_GRID, colour);
    // No default, so that a compiler can warn when an Icon has no case.
    switch (icon) {
    case Icon::Tick: return pen.line({{3.8f, 8.2f}, {6.8f, 11.2f}, {12.2f, 4.8f}}, 2.2f);
    case Icon::Dot: return pen.disc({8, 8}, 3.4f);
    case Icon::Up: return pen.shape({{8, 5}, {12.5f, 10.5f}, {3.5f, 10.5f}});
    case Icon::Down: return pen.shape({{3.5f, 5.5f}, {12.5f, 5.5f}, {8, 11}});
    case Icon::Right: return pen.shape({{5.5f, 3.5f}, {11, 8}, {5.5f, 12.5f}});
    case Icon::Folder: return folderIcon(pen);
    case Icon::Archive: return archiveIcon(pen);
    case Icon::File:
        return pen.loop({{3.5f, 2.5f}, {9.5f, 2.5f}, {12.5f, 5.5f}, {12.5f, 13.5f}, {3.5f, 13.5f}});
    case Icon::Floppy: return floppyIcon(pen);
    case Icon::Monitor: return monitorIcon(pen);
    case Icon::Chip: return chipIcon(pen);
    case Icon::Speaker: return speakerIcon(pen);
    case Icon::Joystick: return joystickIcon(pen);
    case Icon::Pulse: return pen.line({{1, 9}, {4.5f, 9}, {6.5f, 3.5f}, {9.5f, 13}, {11.5f, 9}, {15, 9}});
    case Icon::Power: return powerIcon(pen);
    case Icon::Expand: return expandIcon(pen);
    case Icon::Camera: return cameraIcon(pen);
    }
}

void drawMessageSign(MessageKind kind, Box box) {
    const Pen pen(box, ICON_GRID, WHITE);
    if (kind == MessageKind::Warning) {
        pen.with(WARNING_COLOUR).shape({{8, 0.5f}, {16, 15}, {0, 15}});
        pen.with(BLACK).line({{8, 5.5f}, {8, 10.5f}}, 1.6f);
        pen.with(BLACK).disc({8, 12.6f}, 1);
    } else if (kind == MessageKind::Error) {
        pen.with(RED).disc({8, 8}, 8);
        pen.line({{5, 5}, {11, 11}}, 1.6f);
        pen.line({{11, 5}, {5, 11}}, 1.6f);
    } else if (kind == MessageKind::Question) {
        pen.with(ACCENT_COLOUR).disc({8, 8}, 8);
        label(box, "?", {WHITE, Align::Centre, Font::Large});
    }
}

void drawBanner(Box box) {
    constexpr Colour GLOW = rgb(24, 26, 72);
    ImDrawList& out = *ImGui::GetWindowDrawList();
    // Dear ImGui takes the four colours clockwise from the top left, so this fades downwards and
    // the strip below it sideways. The strip covers the two units from bottom - 4 to bottom - 2;
    // the last two stay unpainted.
    out.AddRectFilledMultiColor(box.topLeft(), {box.right(), box.bottom() - 4}, rgb(4, 4, 14), rgb(4, 4, 14),
                                GLOW, GLOW);
    out.AddRectFilledMultiColor({box.x, box.bottom() - 4}, {box.right(), box.bottom() - 2}, ACCENT_COLOUR,
                                SELECTION_COLOUR, SELECTION_COLOUR, ACCENT_COLOUR);
    drawEmblem(box.part(6, 6, 48, 48));
    label(box.part(61, 10, 120, 26), "KORVO", {WHITE, Align::Left, Font::Large});
    label(box.part(62, 35, 120, 14), "Atari ST Emulator", {MUTED_COLOUR});
}

void drawFloppy(Box box, bool inDrive, std::string_view name) {
    // With box.width as the grid a step is one unit, so the coordinates below are those of the
    // box, and label can use the same ones through box.part.
    const Pen pen(box, box.width, inDrive ? rgb(44, 58, 160) : rgb(24, 24, 38));
    const Colour recess = inDrive ? rgb(30, 40, 118) : rgb(16, 16, 26);
    pen.block({0, 0}, {200, 190}, 6);
    // Overlaps the block by ten units, from 180 to 190, to hide its rounded lower corners and give
    // the disk its own cut ones.
    pen.shape({{0, 180}, {200, 180}, {200, 197}, {188, 209}, {3, 209}, {0, 206}});
    pen.with(BLACK).block({6, 9}, {17, 20}, 1);

    pen.with(recess).block({21, 0}, {179, 122}, 3);
    pen.with(inDrive ? rgb(232, 232, 244) : rgb(38, 38, 56)).block({24, 0}, {176, 119}, 3);
    pen.with(inDrive ? RED : rgb(52, 52, 74)).block({24, 12}, {176, 22});
    for (const float y : {52.f, 74.f, 96.f})
        pen.with(inDrive ? rgb(176, 180, 214) : rgb(46, 46, 66)).block({32, y}, {168, y + 1});

    pen.with(recess).block({30, 138}, {158, 209}, 3);
    pen.with(inDrive ? rgb(178, 184, 204) : rgb(52, 52, 70)).block({54, 141}, {158, 209}, 3);
    pen.with(recess).block({118, 150}, {142, 200}, 2);
    pen.with(recess).shape({{178, 176}, {190, 176}, {184, 190}});

    if (inDrive)
        label(box.part(30, 56, 140, 18), name, {rgb(24, 28, 84), Align::Centre, Font::Bold});
    else
        label(box.part(24, 50, 152, 26), "NO DISK", {MUTED_COLOUR, Align::Centre, Font::Large});
}

void drawTapeRecorder(Box box, bool recording) {
    const Pen pen(box, box.width, CONTROL_COLOUR);
    pen.block({4, 16}, {124, 106}, 6);
    pen.with(EDGE_COLOUR).frame({4, 16}, {124, 105.5f}, 6);
    // Drawn before the reels, which cover both its ends: (13, 40) lies about 22.5 from the centre
    // of the left reel, inside its radius of 26.
    pen.with(MUTED_COLOUR).line({{13, 40}, {40, 72}, {88, 72}, {108, 36}});
    drawReel(pen, {32, 28}, 22);
    drawReel(pen, {96, 28}, 14);
    pen.with(SELECTION_COLOUR).block({50, 64}, {78, 78}, 2);
    // The guides have their lowest point at 69 + 3 = 72, the height at which the tape runs between
    // them.
    for (const float x : {40.f, 88.f})
        pen.with(TEXT_COLOUR).disc({x, 69}, 3);
    for (const float x : {14.f, 34.f, 54.f, 74.f})
        pen.with(EDGE_COLOUR).block({x, 87}, {x + 17, 98}, 2);
    pen.with(recording ? RED : rgb(70, 26, 38)).disc({108, 92.5f}, 5.5f);
}

} // namespace korvo
