| A load for the video log: the CPU does nothing but copy noise into the screen on display, some 11,000 words
| in a frame, while Timer B changes a colour on every display line.

        .include "test_rom.inc"
        .include "noise.inc"

        .equ    RASTER,         RESULTS
        .equ    NOISE,          0x10000
        .equ    SCREEN_BYTES,   32000

        noise   NOISE,SCREEN_BYTES/2+256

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
