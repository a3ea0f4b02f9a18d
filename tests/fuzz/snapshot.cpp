// Lays the input over a snapshot of a busy STE, loads it and runs a few frames.
//
// The input is a row of patches: a record, an offset in it, a count and that many bytes. Records are
// chosen alike whatever their size, so that the packed RAM does not draw all the fire.

#include "capture/snapshot.h"
#include "support/snapshot_records.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace korvo {
namespace {

constexpr const char* DISK = "disk.st";
constexpr std::size_t DISK_SIZE = 360 * SECTOR_SIZE;
constexpr int FRAMES = 3;
constexpr std::size_t LONGEST_PATCH = 8;

SnapshotRecords makeGoodSnapshot(TestMachine& machine) {
    Settings chosen = TestMachine::ste();
    chosen.RAMSize = 0;
    chosen.DriveA = DISK;
    TestMachine::powerOn(chosen);
    machine.boot("restless");
    machine.runFrames(3);
    if (!snapshotSave("good"))
        std::abort();
    return SnapshotRecords(fileBytes("good"));
}

void patch(Bytes& target, ByteReader& in) {
    std::size_t offset = in.le16();
    for (const u8 byte : in.bytes(1 + in.byte() % LONGEST_PATCH))
        target[offset++ % target.size()] = byte;
}

/// A record past the last stands for the whole file, where a last patch may hit a tag or a length.
Bytes tamperWith(SnapshotRecords records, ByteSpan input) {
    ByteReader in(input);
    while (!in.atEnd()) {
        const std::size_t index = in.byte() % (records.all.size() + 1);
        if (index == records.all.size())
            break;
        patch(records.all[index].data, in);
    }
    Bytes file = records.join();
    if (!in.atEnd())
        patch(file, in);
    return file;
}

void loadAndRun(TestMachine& machine, ByteSpan file) {
    putFile("tampered", file);
    putFile(DISK, Bytes(DISK_SIZE));
    // A fresh machine drops the disk unsaved, so whatever file a snapshot names is only ever read.
    TestMachine::powerOn();
    if (!snapshotLoad("tampered"))
        return;
    setRunState(RunState::Running);
    for (int frame = 0; frame < FRAMES; ++frame) {
        // Drawing is costly, and the first frame is the one that the snapshot shapes.
        machine.host.display.lost = frame > 0;
        if (!runFrame())
            resetMachine(true);
    }
}

} // namespace
} // namespace korvo

extern "C" int LLVMFuzzerTestOneInput(const korvo::u8* data, std::size_t size) {
    using namespace korvo;
    const TempFolder folder;
    static TestMachine machine;
    static const SnapshotRecords good = makeGoodSnapshot(machine);
    loadAndRun(machine, tamperWith(good, {data, size}));
    return 0;
}
