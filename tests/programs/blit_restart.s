| Copies 8 words with the blitter and waits for it as the hardware manual shows: by setting the busy bit
| again until it reads clear. The first result counts the rounds of that loop, the second is the line
| count that the blit leaves.

        .include "test_rom.inc"

        .equ    SOURCE,         0x2000
        .equ    DESTINATION,    0x3000

        lea     SOURCE,a0
        moveq   #15,d0
1:      move.w  #0xA5A5,(a0)+                   | twice what is copied
        dbra    d0,1b
        move.w  #2,BLITTER+0x20                 | source X step
        move.w  #2,BLITTER+0x22                 | source Y step
        move.l  #SOURCE,BLITTER+0x24
        move.w  #2,BLITTER+0x2E                 | destination X step
        move.w  #2,BLITTER+0x30                 | destination Y step
        move.l  #DESTINATION,BLITTER+0x32
        move.w  #4,BLITTER+0x36                 | words per line
        move.w  #2,BLITTER+0x38                 | lines
        move.b  #3,BLITTER+0x3B                 | copy
        move.b  #0x80,BLITTER+0x3C
restart:
        addq.l  #1,RESULTS
        bset    #7,BLITTER+0x3C                 | restarts a blit that is not done, and tells whether it was
        nop
        bne.s   restart
        move.w  BLITTER+0x38,RESULTS+6
done:   bra.s   done
