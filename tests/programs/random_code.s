| Hosts the machine fuzzer's code. The address registers start at the chips' pages, an interrupt is simply
| ended, and any other exception leads back into the code, just behind the place where it happened.

        .include "test_rom.inc"

        .equ    CODE,           0x20000         | as in fuzz/machine.cpp
        .equ    CODE_SIZE,      0x1000

        .macro  vectors first, last, handler
        lea     4*\first,a0
1:      move.l  #\handler,(a0)+
        cmpa.w  #4*\last,a0
        bls.s   1b
        .endm

        vectors 2, 3, fault
        vectors 4, 47, trap
        vectors 24, 31, interrupt
        vectors 48, 255, interrupt
        move.b  #0x48,MFP_VR
        st      MFP_IMRA
        st      MFP_IMRB
        move.l  #0x00080008,BLITTER+0x36        | a size of 0 would leave no time for anything else
        movem.l pages(pc),a0-a6
        move.w  #0x2300,sr
        jmp     CODE

pages:  .long   SCREEN_HIGH-1, DMA_DATA, DAC_CONTROL-1, BLITTER+0x20, MFP_GPIP-1, ACIA_CONTROL, SCREEN

| An instruction runs on after its fault, and takes its remaining words from here.
fault:  .rept   4
        nop
        .endr
        addq.l  #8,sp
trap:   move.l  d0,RESULTS
        move.w  4(sp),d0
        addq.w  #2,d0
        and.l   #CODE_SIZE-2,d0
        add.l   #CODE,d0
        move.w  (sp),STACK-6
        and.w   #0x271F,STACK-6                 | no tracing
        move.l  d0,STACK-4
        lea     STACK-6,sp
        move.l  RESULTS,d0
        rte

interrupt:
        clr.b   MFP_ISRA
        clr.b   MFP_ISRB
        rte
