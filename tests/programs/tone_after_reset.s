| Sets a tone of period $11C (284) on channel A and turns it on as soon as the machine has been reset, as a
| program does that sets the YM2149 up at once, and gives it its volume three frames later.

        .include "test_rom.inc"

        ym_write YM_TONE_FINE,0x1C
        ym_write YM_TONE_COARSE,0x01
        ym_write YM_MIXER,0x3E

        move.l  #vbl,VBL_VECTOR
        moveq   #3,d7
        move.w  #0x2300,sr
wait:   tst.w   d7
        bne.s   wait
        ym_write YM_VOLUME,15
done:   bra.s   done

vbl:    subq.w  #1,d7
        rte
