| Makes the longest blit there is, again and again, and counts them. For the STE.

        .include "test_rom.inc"

        move.l  #0x400000,d0                    | past the end of RAM
1:      move.l  d0,BLITTER+0x32
        move.w  #0xFFFF,BLITTER+0x38            | lines
        move.b  #6,BLITTER+0x3B
        addq.l  #1,RESULTS
        move.b  #0x80,BLITTER+0x3C
        move.w  d0,PALETTE
        bra.s   1b
