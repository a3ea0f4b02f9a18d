| Keeps every chip of an STE busy and mixes what it reads from them into the picture, so that whatever
| a snapshot forgets shows in the RAM soon after.

        .include "test_rom.inc"

        move.l  #vbl,VBL_VECTOR
        move.l  #raster,TIMER_B_VECTOR
        move.l  #tick,TIMER_A_VECTOR
        move.l  #tick,TIMER_C_VECTOR
        move.l  #tick,FDC_VECTOR
        move.b  #0x40,MFP_VR
        move.b  #97,MFP_TADR
        move.b  #3,MFP_TACR
        move.b  #7,MFP_TBDR
        move.b  #8,MFP_TBCR
        move.b  #192,MFP_TCDR
        move.b  #0x50,MFP_TCDCR
        move.b  #0x21,MFP_IMRA
        move.b  #0xA0,MFP_IMRB
        move.b  #4,LINE_OFFSET

        move.b  #SCREEN>>16,DAC_START           | the picture, played over and over
        move.b  #SCREEN>>16,DAC_END
        move.b  #0x7D,DAC_END+2
        move.b  #0x82,DAC_MODE
        move.b  #3,DAC_CONTROL

        move.l  #0x00020002,BLITTER+0x20        | steps
        move.l  #0x00020002,BLITTER+0x2E
        move.l  #SCREEN,BLITTER+0x24
        move.l  #0x20000,BLITTER+0x32
        move.l  #0x00080002,BLITTER+0x36        | 8 words by 2 lines
        move.b  #6,BLITTER+0x3B

        move.w  #0x80,DMA_MODE
        move.w  #0x53,DMA_DATA                  | step in

        move.l  sp,a0
        lea     -0x400(a0),a0
        move.l  a0,usp
        move.w  #0x0300,sr                      | the rest runs in user mode

paint:  lea     SCREEN,a0
1:      rol.l   #3,d0
        add.b   COUNTER_LOW,d0
        add.b   MFP_TCDR,d0
        add.l   d1,d0
        move.l  d0,(a0)+
        cmp.l   #SCREEN+33600,a0
        blo.s   1b
        bra.s   paint

vbl:    addq.l  #1,RESULTS
        move.b  #7,YM_SELECT
        move.b  YM_SELECT,d2
        addq.b  #1,d2
        move.b  d2,YM_DATA
        move.b  #8,YM_SELECT
        move.b  #15,YM_DATA
        add.b   d2,d1
        add.b   DAC_COUNTER+4,d1
        add.w   DMA_DATA,d1
        tst.w   BLITTER+0x38                    | a blit cut short goes on, else another starts
        bne.s   1f
        move.w  #2,BLITTER+0x38
1:      move.b  #0x80,BLITTER+0x3C
        rte

raster: addq.w  #2,d3
        and.w   #30,d3
        lea     PALETTE,a1
        move.w  d0,(a1,d3.w)
        rte

tick:   addq.l  #1,d1
        rte
