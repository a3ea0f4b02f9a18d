| Copies 100 words again and again. The first result counts the blits, and the second bus errors.

        .include "test_rom.inc"

        move.l  #fault,BUS_ERROR_VECTOR
        move.w  #25,BLITTER+0x36                | words per line
        move.b  #3,BLITTER+0x3B                 | copy
again:  move.w  #4,(BLITTER+0x38).w             | 16 cycles: the lines, which the blit counts down
        move.b  #0x80,(BLITTER+0x3C).w          | 16, and the blit's
        addq.l  #1,(RESULTS).w                  | 24
        bra.s   again                           | 12

fault:  addq.l  #1,RESULTS+4
done:   bra.s   done
