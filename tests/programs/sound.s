| After the first frame, plays a tone of period 284 on the YM2149 and, on an STE, loops a square wave of
| 50 bytes at 25 kHz.

        .include "test_rom.inc"

        .equ    WAVE,           0x2000

        move.l  #vbl,VBL_VECTOR
        move.l  #done,BUS_ERROR_VECTOR
        moveq   #2,d7
        move.w  #0x2300,sr
wait:   tst.w   d7                              | for two frames
        bne.s   wait

        move.l  #0x00001C00,YM_SELECT           | a long selects a register and writes it
        move.l  #0x01000100,YM_SELECT
        lea     YM_SELECT,a0
        move.l  #0x07FE080F,d0
        movep.l d0,0(a0)                        | and this does it twice, through the page's mirror

        lea     WAVE,a0
        moveq   #24,d0
fill:   move.b  #0x40,(a0)+
        dbra    d0,fill
        lea     DAC_START,a0
        move.w  #WAVE,d0
        movep.w d0,2(a0)
        move.w  #WAVE+50,d0
        movep.w d0,DAC_END-DAC_START+2(a0)
        move.b  #0x82,DAC_MODE
        move.b  #3,DAC_CONTROL
done:   bra.s   done

vbl:    subq.w  #1,d7
        rte
