/*
 * Feeds keys, mouse and joystick into a headless host and reads, byte by byte through the ACIA,
 * what the keyboard processor sends to the ST. Commands go the other way, through send(). Input
 * passes from the host's queue through scan() into the processor's queue, and receive() empties
 * that queue by polling and reading in turn. The processor, the ACIA and the settings are globals
 * reset by the fixture, whose host object has to outlive the calls made on it.
 */
#include "chips/ikbd/ikbd.h"

#include "base/settings.h"
#include "chips/ikbd/acia.h"
#include "chips/mfp/mfp.h"
#include "host/run_state.h"
#include "platform/headless/headless.h"
#include "support/chunks.h"
#include "support/registers.h"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace korvo {
namespace {

constexpr Registers page{aciaRegisterTable};
enum : u8 { STATUS = 0, DATA = 2, MIDI_STATUS = 4 };
constexpr u8 KEY_A = 0x1E;

void send(const Bytes& bytes) {
    for (const u8 byte : bytes)
        page.writeByte(DATA, byte);
}

struct IkbdTest : testing::Test {
    // The host is a member, so it exists before this body runs and dinputInit() can use it.
    IkbdTest() {
        settings = {};
        ikbd = {};
        acia = {};
        runState = RunState::Running;
        dinputInit();
        dinputAcquire();
    }

    void scan() {
        // The order matters: events have to be fetched and the joystick polled before the
        // processor looks at them.
        host.window.pump();
        dinputPollJoystick();
        ikbdScan();
    }

    /// Everything that reaches the ST from now on.
    Bytes receive() {
        scan();
        Bytes bytes;
        // A poll hands over one byte, and the read takes it away to make room for the next.
        while (aciaPoll())
            bytes.push_back(page.readByte(DATA));
        return bytes;
    }

    Bytes replyTo(const Bytes& commands) {
        send(commands);
        return receive();
    }

    Bytes afterKey(u8 key, bool down) {
        input.key(key, down);
        return receive();
    }

    Bytes afterMove(i32 dx, i32 dy) {
        input.move(dx, dy);
        return receive();
    }

    HeadlessPlatform host;
    InputQueue& input = host.input.events;
};

TEST_F(IkbdTest, KeysSendTheirCodesWhileTheStRuns) {
    EXPECT_EQ(afterKey(KEY_A, true), Bytes{0x1E});
    EXPECT_EQ(afterKey(KEY_PAD_7, true), Bytes{0x67});
    // A release is the code of the key with bit 7 set: 0x1E becomes 0x9E.
    EXPECT_EQ(afterKey(KEY_A, false), Bytes{0x9E});
    EXPECT_EQ(afterKey(KEY_F12, true), Bytes{});
    runState = RunState::Menu;
    EXPECT_EQ(afterKey(KEY_A, true), Bytes{});
}

TEST_F(IkbdTest, TheJoystickIsTheArrowsAndTheHostsStickTogether) {
    host.input.joystick = JoystickState{};
    settings.bUseJoystick = 1;
    // The fixture ran this before there was a joystick or the setting for it, so it has to run
    // again.
    dinputInit();
    EXPECT_EQ(afterKey(KEY_UP, true), Bytes({0xFF, 0x01}));
    // Control sends its own code and is the fire button as well, bit 7 of the joystick's byte.
    EXPECT_EQ(afterKey(KEY_LEFT_CONTROL, true), Bytes({0x1D, 0xFF, 0x81}));
    host.input.joystick->x = 1000;
    EXPECT_EQ(receive(), Bytes({0xFF, 0x89}));

    // 0x14 turns the reports on again before each silencer. Down is pressed in the first round and
    // released in the second, so the stick does change both times.
    for (const u8 silencer : Bytes{0x15, 0x1A}) {
        send({0x14, silencer});
        EXPECT_EQ(afterKey(KEY_DOWN, silencer == 0x15), Bytes{});
    }
    // Asking still works while reports are off. Up is 0x01, right 0x08 and fire 0x80, together
    // 0x89.
    EXPECT_EQ(replyTo({0x16}), Bytes({0xFD, 0x00, 0x89}));

    settings.bArrowForJoystick = 0;
    dinputMapArrowKeys();
    EXPECT_EQ(afterKey(KEY_UP, false), Bytes{0xC8});
}

TEST_F(IkbdTest, ALongMovementIsCarriedIntoFurtherPackets) {
    EXPECT_EQ(afterMove(127, -128), Bytes({0xF8, 127, 0x80}));
    // A packet carries -128 to 127 on an axis. 200 goes as 127, 73 and 0, and -300 as -128, -128
    // and -44.
    EXPECT_EQ(afterMove(200, -300), Bytes({0xF8, 127, 0x80, 0xF8, 73, 0x80, 0xF8, 0, lowByte(-44)}));
    input.button(MouseButton::Left, true);
    EXPECT_EQ(receive(), Bytes({0xFA, 0, 0}));
    // The queue holds 1024 bytes, and 341 whole packets of three fill 1023 of them.
    EXPECT_EQ(afterMove(std::numeric_limits<i32>::max(), std::numeric_limits<i32>::min()).size(), 1023u);
}

TEST_F(IkbdTest, CommandsSwitchTheMousesReportsOnAndOff) {
    // Many rows place 0x12, mouse off, where a parameter belongs: 0x07 takes one, and 0x0A, 0x0B
    // and 0x0C take two. A wrong parameter count would run it as a command. 0x87 is not taken for
    // 0x07, so the 0x12 behind it does count.
    for (const auto& [commands, reports] : {std::pair{Bytes{0x12}, false},
                                            {{0x12, 0x08}, true},
                                            {{0x12, 0x07, 0x12}, true},
                                            {{0x12, 0x0A, 0x12, 0x12}, true},
                                            {{0x0B, 0x12, 0x12, 0x0C, 0x12, 0x12}, true},
                                            {{0x09, 0, 8, 0, 8}, false},
                                            {{0x09, 0, 8, 0, 8, 0x08}, true},
                                            {{0x87, 0x12}, false}}) {
        ikbd = {};
        send(commands);
        EXPECT_EQ(!afterMove(1, 1).empty(), reports) << testing::PrintToString(commands);
    }
}

TEST_F(IkbdTest, TheAbsolutePositionStaysWithinItsLimitsAndTellsOfClicksOnce) {
    // The limits are 639 and 399. 0x0E skips a filler byte and loads 1000 and 258, which 0x0D
    // reports as they are; the limit is applied only in the scan that follows.
    EXPECT_EQ(replyTo({0x09, 0x02, 0x7F, 0x01, 0x8F, 0x0E, 0x55, 0x03, 0xE8, 0x01, 0x02, 0x0D}),
              Bytes({0xF7, 0, 0x03, 0xE8, 0x01, 0x02}));
    input.button(MouseButton::Left, true);
    // X was cut to 639 by now, and one less is 638, 0x027E. Y stops at 399.
    afterMove(-1, 1000);
    // The first answer uses up the click, so the second reports 0 for the buttons.
    EXPECT_EQ(replyTo({0x0D, 0x0D}),
              Bytes({0xF7, 4, 0x02, 0x7E, 0x01, 0x8F, 0xF7, 0, 0x02, 0x7E, 0x01, 0x8F}));
    input.button(MouseButton::Left, false);
    input.button(MouseButton::Right, true);
    afterMove(-1000, -1);
    // 9 is left released, 8, and right pressed, 1, both since the last question.
    EXPECT_EQ(replyTo({0x0D}), Bytes({0xF7, 9, 0, 0, 0x01, 0x8E}));
}

TEST_F(IkbdTest, TheResetRestoresTheModesAndAnswersBehindWhatIsQueued) {
    // The joystick's answer was queued before the reset and must still come out first. The
    // movement below shows that the 0x12 before the reset no longer holds.
    EXPECT_EQ(replyTo({0x12, 0x16, 0x80, 0x01, 0x03, 0x12}), Bytes({0xFD, 0, 0, 0xF0, 0xF0}));
    EXPECT_EQ(afterMove(1, 2), Bytes({0xF8, 1, 2}));
}

/// The host's time zone, for as long as it lives.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // Kept as a copy, since the text that getenv() points to may change with the next
        // setenv().
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        // The C library takes up the new zone only when told to.
        tzset();
    }
    ~TimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the old zone a second time, perhaps while another one is in use.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

TEST_F(IkbdTest, TheClockIsTheHostsAndSettingItDoesNothing) {
    using namespace std::chrono;
    const TimeZone utc("UTC0");
    host.clock.calendar = sys_days{2024y / March / 15} + 14h + 7min + 9s;
    // 0x1B takes six bytes, a date in BCD, and among them are 0x16 and 0x12, which would be
    // commands if it took fewer. 0x1C then answers with the host's time, also in BCD.
    EXPECT_EQ(replyTo({0x1B, 0x16, 0x12, 0x16, 0x09, 0x15, 0x12, 0x1C}),
              Bytes({0xFC, 0x24, 0x03, 0x15, 0x14, 0x07, 0x09}));
    EXPECT_EQ(afterMove(1, 2), Bytes({0xF8, 1, 2})) << "December has not turned the mouse off";
}

TEST_F(IkbdTest, TheClockShowsTheHostsLocalTime) {
    using namespace std::chrono;
    // In these zone strings a minus means east of Greenwich, so CET-1 is an hour ahead. The cases
    // cross midnight in both directions, and the third falls back into 1999, which is sent as 99.
    const struct {
        const char* zone;
        sys_seconds now;
        Bytes reply;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3",
         sys_days{2024y / March / 15} + 14h + 7min + 9s,
         {0xFC, 0x24, 0x03, 0x15, 0x15, 0x07, 0x09}},
        {"CET-1CEST,M3.5.0,M10.5.0/3",
         sys_days{2024y / July / 1} + 23h + 30min,
         {0xFC, 0x24, 0x07, 0x02, 0x01, 0x30, 0x00}},
        {"EST5EDT,M3.2.0,M11.1.0",
         sys_days{2000y / January / 1} + 3h,
         {0xFC, 0x99, 0x12, 0x31, 0x22, 0x00, 0x00}},
        {"<+0530>-5:30",
         sys_days{2024y / March / 15} + 20h + 45min,
         {0xFC, 0x24, 0x03, 0x16, 0x02, 0x15, 0x00}},
    };
    for (const auto& [zone, now, reply] : cases) {
        const TimeZone local(zone);
        host.clock.calendar = now;
        EXPECT_EQ(replyTo({0x1C}), reply) << zone;
    }
}

TEST_F(IkbdTest, APacketThatDoesNotFitIsDroppedWhole) {
    // 341 answers of three bytes leave one free place. The movement and the later answers need
    // more and vanish whole, but the single byte of a key still fits.
    send(Bytes(341, 0x16));
    input.move(1, 1);
    scan();
    send({0x0D, 0x1C, 0x16});
    const Bytes received = afterKey(KEY_A, true);
    ASSERT_EQ(received.size(), 1024u);
    EXPECT_EQ(Bytes(received.end() - 4, received.end()), Bytes({0xFD, 0, 0, KEY_A}));
}

TEST_F(IkbdTest, TheAciaFlagsAByteUntilItIsRead) {
    const auto lineIsLow = [] { return !(mfp[GPIP] & 0x10); };
    page.writeByte(STATUS, 0x14);
    page.writeByte(MIDI_STATUS, 0x02);
    send({0x16});

    ASSERT_TRUE(aciaPoll());
    // A word read does not take the byte: the flags and the line stay until the byte read below.
    EXPECT_EQ(page.readWord(DATA), 0xFFFF);
    EXPECT_EQ(page.readByte(STATUS), 0x97);
    EXPECT_EQ(page.readByte(MIDI_STATUS), 0x82);
    EXPECT_TRUE(lineIsLow());

    EXPECT_EQ(page.readByte(DATA), 0xFD);
    EXPECT_EQ(page.readByte(STATUS), 0x02);
    EXPECT_FALSE(lineIsLow());
}

TEST_F(IkbdTest, ASnapshotKeepsTheModesAndEmptiesTheQueue) {
    // The parameters all differ, so that a mix-up shows. The chunk keeps Y before X: 399 and 639,
    // then 3 and 2, and so on to the position 9 and 8.
    send({0x09, 0x02, 0x7F, 0x01, 0x8F, 0x0A, 2, 3, 0x0B, 4, 5, 0x0C, 6, 7});
    send({0x0E, 0, 0, 8, 0, 9, 0x07, 10, 0x0F, 0x15});
    ByteWriter expected;
    for (const u32 value : {1, 0, 0, 1, 10, 399, 639, 3, 2, 5, 4, 7, 6, 9, 8, 1, 1, 0})
        expected.le32(value);
    EXPECT_EQ(saveChunk(ikbdSaveChunk), expected.data());

    // The reset changes the modes and queues an answer. Loading must undo the first and drop the
    // second.
    send({0x80, 0x01});
    loadChunk(ikbdLoadChunk, expected.data());
    EXPECT_EQ(receive(), Bytes{});
    EXPECT_EQ(saveChunk(ikbdSaveChunk), expected.data());

    loadChunk(ikbdLoadChunk, Bytes(expected.data().size(), 0x80));
    afterMove(-5, 5);
    EXPECT_EQ(replyTo({0x0D}), Bytes({0xF7, 0, 0, 0, 0, 0})) << "negative limits count as 0";
}

} // namespace
} // namespace korvo
