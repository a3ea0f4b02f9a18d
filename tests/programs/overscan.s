| Opens all four borders, and fills the picture with diagonal stripes of 16 by 16 squares. They only line
| up when line 34 takes 160 bytes and each of the 271 below it 230.

        .include "test_rom.inc"

        .equ    LINES,          271

        .macro  wait cycles
        .rept   (\cycles)/4
        nop
        .endr
        .endm

        .macro  hz_60_and_back                  | 16 cycles
        move.b  d0,(a0)
        move.b  d2,(a0)
        .endm

        .macro  high_resolution_and_back        | 16 cycles
        move.b  d2,(a1)
        move.b  d0,(a1)
        .endm

        lea     PALETTE,a0                      | colour n is n * $110 + 7
        moveq   #7,d0
1:      move.w  d0,(a0)+
        add.w   #0x110,d0
        cmp.w   #0x1000,d0
        blo.s   1b

        lea     SCREEN+160,a0
        moveq   #0,d0
line:   move.w  d0,d1
        lsr.w   #4,d1
        movea.l a0,a1
        moveq   #28-1,d2
block:  .irp    plane,0,1,2,3
        btst    #\plane,d1
        sne     d3
        ext.w   d3
        move.w  d3,(a1)+
        .endr
        addq.w  #1,d1
        dbra    d2,block
        lea     230(a0),a0
        addq.w  #1,d0
        cmp.w   #LINES,d0
        bne.s   line

        lea     SYNC_MODE,a0
        lea     SHIFT_MODE,a1
        moveq   #0,d0
        moveq   #2,d2
        move.l  #done,VBL_VECTOR                | the one that has been waiting is not on time
        stop    #0x2300
        move.l  #on_vbl,VBL_VECTOR
idle:   stop    #0x2300
        bra.s   idle

on_vbl: move.w  #1428,d1                        | to the end of line 33, at 12 cycles a turn
1:      dbra    d1,1b
        hz_60_and_back

| The counter starts to move in line 34. The later that is noticed, the shorter the shift.
        moveq   #0,d1
        moveq   #32,d3
2:      move.b  COUNTER_LOW,d1
        beq.s   2b
        sub.w   d1,d3
        lsl.w   d3,d1
        move.w  #LINES-1,d1
        wait    352

| 512 cycles a turn. The switch to 60 Hz in line 262 opens the bottom border too.
3:      high_resolution_and_back                | left border, at cycle 16
        wait    356
        hz_60_and_back                          | right border, at cycle 388
        wait    112
        dbra    d1,3b
done:   rte
