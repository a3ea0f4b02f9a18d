| Counts the interrupts of each source, in the order of SchedEvent. The test sets the timers going.

        .include "test_rom.inc"

        .macro  counter vector, index, service, bit
        move.l  #1f,\vector
        bra.s   2f
1:      addq.l  #1,RESULTS+4*\index
        .ifnb   \service
        move.b  #~(1<<\bit),\service
        .endif
        rte
2:
        .endm

        counter VBL_VECTOR,     0
        counter HBL_VECTOR,     1
        counter TIMER_A_VECTOR, 2, MFP_ISRA, 5
        counter TIMER_B_VECTOR, 3, MFP_ISRA, 0
        counter TIMER_C_VECTOR, 4, MFP_ISRB, 5
        counter TIMER_D_VECTOR, 5, MFP_ISRB, 4
        move.b  #0x48,MFP_VR
        move.b  #0x21,MFP_IMRA
        move.b  #0x30,MFP_IMRB
        move.w  #0x2000,sr
1:      bra.s   1b
