| What a demanding STE game does in a frame, with no time left over: the CPU turns points, draws sprites and
| plots into the screen on display, copies, sorts and unpacks. The HBL changes a colour on every line, Timer C
| ticks at 200 Hz, the VBL plays a tune on the YM2149, and DMA sound loops at 25 kHz in stereo.

        .include "test_rom.inc"
        .include "noise.inc"

        .equ    FRAMES,         RESULTS
        .equ    TICKS,          RESULTS+4
        .equ    PASSES,         RESULTS+8
        .equ    RASTER,         RESULTS+12
        .equ    NOISE,          0x10000         | random bytes: sprites, points, keys and the sample
        .equ    NOISE_SIZE,     0x4000
        .equ    WORK,           0x20000
        .equ    LINE_BYTES,     160

        noise   NOISE,NOISE_SIZE/2

        lea     DAC_START,a0
        move.l  #NOISE,d0
        movep.l d0,-2(a0)
        move.b  #NOISE>>16,DAC_END
        move.b  #NOISE_SIZE>>8,DAC_END+2
        move.b  #2,DAC_MODE
        move.b  #3,DAC_CONTROL

        move.l  #hbl,HBL_VECTOR
        move.l  #vbl,VBL_VECTOR
        move.l  #tick,TIMER_C_VECTOR
        move.b  #0x48,MFP_VR
        move.b  #192,MFP_TCDR
        move.b  #0x50,MFP_TCDCR
        move.b  #0x20,MFP_IMRB
        move.w  #0x2100,sr

pass:   addq.l  #1,PASSES
        bsr     turn
        bsr     sprite
        bsr     copy
        bsr     sort
        bsr     unpack
        bra.s   pass

| Turns 16 points about one axis, projects them and plots them.
turn:   move.w  PASSES+2,d0
        and.w   #0x3F,d0
        lsl.w   #6,d0
        lea     NOISE,a0
        adda.w  d0,a0
        moveq   #15,d7
1:      movem.w (a0)+,d0-d1
        move.w  d0,d2
        muls    #14189,d0
        muls    #8192,d1
        sub.l   d1,d0
        swap    d0
        ext.l   d0
        asl.l   #2,d0
        divs    #400,d0
        add.w   #160,d0
        and.w   #0x7F,d2
        add.w   #36,d2
        bsr.s   plot
        dbra    d7,1b
        rts

plot:   lea     SCREEN,a1
        mulu    #LINE_BYTES,d2
        adda.w  d2,a1
        move.w  d0,d1
        lsr.w   #1,d1
        and.w   #0xF8,d1
        not.w   d0
        and.w   #15,d0
        moveq   #0,d2
        bset    d0,d2
        eor.w   d2,(a1,d1.w)
        rts

| Shifts, masks and draws a sprite of 16 by 16.
sprite: move.w  PASSES+2,d6
        move.w  d6,d0
        mulu    #1288,d0
        divu    #184*LINE_BYTES,d0
        swap    d0
        lea     SCREEN,a1
        adda.w  d0,a1
        and.w   #15,d6
        lea     NOISE,a0
        moveq   #15,d7
1:      move.l  (a0)+,d0
        ror.l   d6,d0
        .rept   2
        move.l  (a0)+,d1
        ror.l   d6,d1
        move.l  (a1),d2
        and.l   d0,d2
        eor.l   d1,d2
        move.l  d2,(a1)+
        .endr
        lea     LINE_BYTES-8(a1),a1
        dbra    d7,1b
        rts

copy:   lea     NOISE,a0
        lea     WORK,a1
        moveq   #19,d7
1:      movem.l (a0)+,d0-d6/a2-a4
        movem.l d0-d6/a2-a4,(a1)
        lea     40(a1),a1
        dbra    d7,1b
        rts

| Sorts the first 16 words of WORK by insertion.
sort:   link    a6,#-2
        lea     WORK,a0
        lea     2(a0),a1
        move.w  #15,-2(a6)
1:      movea.l a1,a2
        move.w  (a1)+,d0
2:      cmp.w   -2(a2),d0
        bge.s   3f
        move.w  -2(a2),(a2)
        subq.l  #2,a2
        cmpa.l  a0,a2
        bne.s   2b
3:      move.w  d0,(a2)
        subq.w  #1,-2(a6)
        bne.s   1b
        unlk    a6
        rts

| Reads 40 bytes as literals and short runs.
unpack: lea     NOISE,a0
        lea     WORK+0x1000,a1
        moveq   #39,d7
1:      move.b  (a0)+,d0
        btst    #5,d0
        beq.s   3f
        moveq   #3,d1
        and.b   d0,d1
2:      clr.b   (a1)+
        dbra    d1,2b
3:      move.b  d0,(a1)+
        dbra    d7,1b
        rts

hbl:    addq.w  #1,RASTER
        move.w  RASTER,PALETTE
        rte

tick:   addq.l  #1,TICKS
        bclr    #5,MFP_ISRB
        rte

vbl:    movem.l d0-d1/a0,-(sp)
        addq.l  #1,FRAMES
        move.w  FRAMES+2,RASTER
        lea     chord(pc),a0
        moveq   #0,d0
1:      move.b  (a0)+,d1
        cmp.b   #6,d0
        bcc.s   2f
        btst    #0,d0
        bne.s   2f
        add.b   FRAMES+3,d1                     | the three tones slide
2:      move.b  d0,YM_SELECT
        move.b  d1,YM_DATA
        addq.b  #1,d0
        cmp.b   #14,d0
        bne.s   1b
        movem.l (sp)+,d0-d1/a0
        rte

| Three tones, noise on channel C and the envelope on channel B.
chord:  .byte   0xDE,1, 0x7B,1, 0x3F,1, 12, 0xD8, 13,16,11, 0,2, 10
