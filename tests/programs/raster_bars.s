| Timer B gives every display line but the first a background of its own: colour word n for line n.

        .include "test_rom.inc"

        move.l  #on_vbl,VBL_VECTOR
        move.l  #on_line,TIMER_B_VECTOR
        move.b  #0x40,MFP_VR
        move.b  #1,MFP_TBDR
        move.b  #8,MFP_TBCR                     | count lines
        move.b  #1,MFP_IERA
        move.b  #1,MFP_IMRA
idle:   stop    #0x2300
        bra.s   idle

on_vbl: moveq   #0,d0
        move.w  d0,PALETTE
        rte

on_line:
        addq.w  #1,d0
        move.w  d0,PALETTE
        rte
