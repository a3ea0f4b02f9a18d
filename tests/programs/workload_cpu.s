| A load for the CPU alone: a loop of moves, arithmetic, shifts and branches over a buffer in RAM, with
| interrupts masked and the screen left alone. It counts its passes in RESULTS.

        .include "test_rom.inc"

        .equ    SOURCE,         0x20000
        .equ    TARGET,         0x21000
        .equ    ITEMS,          256

pass:   lea     SOURCE,a0
        lea     TARGET,a1
        move.w  #ITEMS-1,d7
item:   move.l  (a0)+,d0
        add.l   d0,d1
        move.w  d1,d2
        lsr.w   #3,d2
        andi.w  #0x00FE,d2
        move.w  0(a0,d2.w),d3
        eor.w   d7,d3
        addq.w  #5,d3
        rol.l   #7,d1
        sub.w   d3,d1
        cmp.w   d2,d3
        bcs.s   1f
        swap    d1
1:      moveq   #3,d4
        asl.w   d4,d3
        move.w  d3,(a1)+
        tst.b   d1
        bmi.s   2f
        move.l  d1,-4(a0)
2:      dbra    d7,item
        addq.l  #1,RESULTS
        bra.s   pass
