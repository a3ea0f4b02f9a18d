| Something to debug: a loop that calls a subroutine, and a VBL handler, each at a round address.

        .include "test_rom.inc"

        move.l  #vbl,VBL_VECTOR
        lea     RESULTS,a0
        move.w  #0x2300,sr
        bra     loop

        .org    0x100
loop:   addq.l  #1,d0
        bsr.w   subroutine
        move.l  d1,(a0)
        bra.s   loop

        .org    0x200
subroutine:
        addq.l  #1,d1
        addq.l  #1,d1
        rts

        .org    0x300
vbl:    addq.l  #1,d7
        rte
