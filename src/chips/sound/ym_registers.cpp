/*
 * Handles the CPU's accesses to the chip: a select write sets ymSelect, and data reads and writes
 * go to that register until another is selected.
 */
#include "chips/sound/ym_registers.h"

namespace korvo {
namespace {

u16 ymReadData(u8 /*offset*/, Cycles /*stamp*/) {
    return ymPage.ymSelect < YM_REGISTER_COUNT ? ymPage.ymRegisters[ymPage.ymSelect] : 0xFF;
}

u16 ymReadSelect(u8 /*offset*/, Cycles /*stamp*/) {
    return ymPage.ymSelect;
}

void ymSelectRegister(u8 /*offset*/, u16 data, Cycles /*stamp*/) {
    ymPage.ymSelect = lowByte(data);
}

void ymWriteData(u8 /*offset*/, u16 data, Cycles stamp) {
    // This also keeps a selection of 0xFF out of the log, where it would be replayed as YM_RESET.
    if (ymPage.ymSelect >= YM_REGISTER_COUNT)
        return;
    ymPage.ymRegisters[ymPage.ymSelect] = lowByte(data);
    if (ymPage.ymEventBuffer.size() < MAX_YM_WRITES)
        ymPage.ymEventBuffer.push_back({stamp, ymPage.ymSelect, lowByte(data)});
}

} // namespace

constinit const IoRegisterTable ymRegisterTable = [] {
    IoRegisterTable table;
    for (unsigned offset = 0; offset < 256; offset += 4) {
        table.mapRegister<ymReadData, ymSelectRegister>(offset);
        table.mapRegister<ymReadSelect, ymWriteData>(offset + 2);
    }
    return table;
}();

// The selection, the periods, the envelope's shape and both ports keep their values.
void ymResetRegisters() {
    ymPage.ymRegisters[YM_MIXER] = 0xFF;
    for (const YmRegister volume : {YM_VOLUME_A, YM_VOLUME_B, YM_VOLUME_C})
        ymPage.ymRegisters[volume] = 0;
}

} // namespace korvo
