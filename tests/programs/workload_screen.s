| A load for the video log: the CPU does nothing but copy noise into the screen on display, some 11,000 words
| in a frame, while Timer B changes a colour on every display line.

        .include "test_rom.inc"

        .equ    RASTER,         RESULTS
        .equ    NOISE,          0x10000
        .equ    SCREEN_BYTES,   32000

        lea     NOISE,a0
        move.w  #SCREEN_BYTES/2+255,d0
        moveq   #1,d1
1:      mulu    #25173,d1
        add.w   #13849,d1
        move.w  d1,(a0)+
        dbra    d0,1b
        movem.l NOISE,d0-d7
        movem.l d0-d7,PALETTE

        move.l  #line,TIMER_B_VECTOR
        move.b  #0x40,MFP_VR
        move.b  #1,MFP_TBDR
        move.b  #8,MFP_TBCR
        move.b  #1,MFP_IMRA
        move.w  #0x2500,sr

pass:   addq.w  #8,d6                           | the picture scrolls
        and.w   #0x1F8,d6
        lea     NOISE,a0
        adda.w  d6,a0
        lea     SCREEN,a1
        move.w  #SCREEN_BYTES/16-1,d7
1:      .rept   4
        move.l  (a0)+,(a1)+
        .endr
        dbra    d7,1b
        bra.s   pass

line:   addq.w  #1,RASTER
        move.w  RASTER,PALETTE
        rte
