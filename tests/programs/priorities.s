| Timer C's handler lowers the CPU's mask and lets Timers D (below it) and A (above it) run out, in that order.
| Each handler writes a capital to RESULTS as it begins, and C's a small letter as it ends. The test sets VR.

        .include "test_rom.inc"

        lea     RESULTS,a0
        move.l  #timerA,TIMER_A_VECTOR
        move.l  #timerC,TIMER_C_VECTOR
        move.l  #timerD,TIMER_D_VECTOR
        move.b  #0x20,MFP_IMRA
        move.b  #0x30,MFP_IMRB
        move.b  #10,MFP_TCDR
        move.b  #0x70,MFP_TCDCR
        move.w  #0x2500,sr
1:      bra.s   1b

timerC: move.b  #'C',(a0)+
        move.b  #2,MFP_TDDR
        move.b  #0x07,MFP_TCDCR
        move.b  #3,MFP_TADR
        move.b  #7,MFP_TACR
        move.w  #0x2500,sr
        move.w  #300,d0
1:      dbra    d0,1b
        move.b  #'c',(a0)+
        move.b  #~0x20,MFP_ISRB
        rte

timerA: move.b  #'A',(a0)+
        clr.b   MFP_TACR
        move.b  #~0x20,MFP_ISRA
        rte

timerD: move.b  #'D',(a0)+
        clr.b   MFP_IERB
        move.b  #~0x10,MFP_ISRB
        rte
