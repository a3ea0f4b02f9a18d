| Plays a note, and fills the screen with the colour in the first word of drive A's disk. Each press of the
| space bar turns red to green, green to blue and blue to black, so the screen shows what the RAM remembers.

        .include "test_rom.inc"
        .include "boot.inc"

        .equ    BOOT_SECTOR,    0x2000
        .equ    SPACE_BAR,      0x39

        bsr     read_boot_sector
        ym_write YM_TONE_COARSE,1
        ym_write YM_MIXER,0xFE                  | channel A's tone alone
        ym_write YM_VOLUME,15

show:   move.w  BOOT_SECTOR,PALETTE
        btst    #0,ACIA_CONTROL
        beq.s   show
        cmp.b   #SPACE_BAR,ACIA_DATA
        bne.s   show
        move.w  BOOT_SECTOR,d0
        lsr.w   #4,d0
        move.w  d0,BOOT_SECTOR
        bra.s   show

| There is nothing to do while the drive works.
next_frame:
        rts

        .include "floppy.inc"
