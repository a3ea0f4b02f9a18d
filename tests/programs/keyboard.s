| Resets the keyboard processor and collects what it sends, through the ACIA's interrupt. The long at
| RESULTS counts the bytes, which follow it.

        .include "test_rom.inc"

        move.l  #receive,ACIA_VECTOR
        move.b  #0x48,MFP_VR                    | the handler ends the interrupt itself
        move.b  #0x40,MFP_IERB
        move.b  #0x40,MFP_IMRB
        move.b  #0x96,ACIA_CONTROL
        move.b  #0x80,ACIA_DATA
        move.b  #0x01,ACIA_DATA
        lea     RESULTS+4,a0
idle:   stop    #0x2500
        bra.s   idle

receive:
        btst    #0,ACIA_CONTROL
        beq.s   done
        move.b  ACIA_DATA,(a0)+
        addq.l  #1,RESULTS
        btst    #4,MFP_GPIP                     | as TOS does: until the line is released
        beq.s   receive
done:   bclr    #6,MFP_ISRB
        rte
