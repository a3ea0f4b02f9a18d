// The WD1772 floppy controller and the DMA chip through which the CPU reaches it, at $FF8600.
//
//   $04  the register that the mode selects     $09  DMA address, bits 23-16
//   $06  write: mode; read: DMA status          $0B  bits 15-8
//                                               $0D  bits 7-0
//
//   mode  bits 2-1  status or command, track, sector, data     bit 6  DMA off
//         bit 3     hard disk                                  bit 7  floppy
//         bit 4     the DMA sector count instead               bit 8  from memory to disk
//
// A command does all its work, the transfer included, inside the write that gives it. Only its end takes
// time: the final status, the new DMA address and the interrupt appear at `completionTime`.
//
// Bit 6 of the status, write protection, comes from the drive's sensor, whatever the command. It is set
// while the disk is protected, while there is none, and for half a second after a disk goes in or comes
// out, which covers the sensor for a moment; the controller writes nothing while it is covered. A TOS
// watches the bit at each vertical blank to learn that the disk may have changed, and then reads the new
// disk's directory before it writes.
//
// There is one drive, whichever is selected, and the track register is its head's position. Read address
// and Read track transfer nothing, and Write sector writes one sector. Of the hard disk there is only
// this: a command sent to it clears the memory that it would have filled.

#pragma once

#include "base/snapshot_stream.h"
#include "chips/io_page.h"

namespace korvo {

/// What is due at `completionTime`.
enum class FdcPhase : u32 { Idle, Completion, MotorOff, NextSector };

enum class FdcRegister { Command, Track, Sector, Data, SectorCount };

inline constexpr u32 NO_DMA_ADDRESS = 0xFFFF'FFFF;

struct FdcState {
    Cycles completionTime = 0;
    FdcPhase phase = FdcPhase::Idle;
    bool motorOn = false;
    i32 track = 0; ///< No stop keeps the head on the disk.
    i32 sector = 0;
    u16 data = 0;
    u8 status = 0;
    u8 finalStatus = 0;
    i32 stepDirection = 0; ///< 1 is inwards, to higher tracks.
    u32 dmaAddress = 0;
    u32 dmaAddressPending = NO_DMA_ADDRESS; ///< Where the last transfer ended, until that is due to show.
    bool dmaWrite = false;
    bool dmaDisabled = false;
    u16 sectorCount = 0;
    i32 sectorsRemaining = 0;

    // Snapshots do not hold these.
    FdcRegister fdcRegisterSelect = FdcRegister::Command;
    bool hdcSelected = false;
    u32 jitterSeed = 1772; ///< Starts afresh at a load, so that a snapshot always runs on in the same way.
    /// The last disk to go in or out covers the write-protect sensor until then. This is the drive's, and
    /// a snapshot's load keeps it: the load has just put the snapshot's disk in.
    Cycles sensorCoveredUntil = 0;
};

inline FdcState fdc;

extern const IoRegisterTable fdcRegisterTable;

/// Takes a write to the command register.
void fdcCommand(u8 command, Cycles stamp);

/// The status register as the CPU reads it.
u8 fdcStatus(Cycles stamp);

/// Tells the drive that a disk has gone in or come out. That happens while the ST stands still, at the
/// CPU's present cycle.
void fdcDiskChanged();

/// Carries out `phase`, which is not Idle, once `now` has reached `completionTime`, and returns the phase
/// that was due. It drives the GPIP line; the MFP's channel is left to the caller, who requests it after
/// Completion and clears its pending bit after MotorOff.
FdcPhase fdcRunDuePhase(Cycles now);

void fdcSaveChunk(ByteWriter& out);
ChunkApply fdcLoadChunk(ByteReader& in);

} // namespace korvo
