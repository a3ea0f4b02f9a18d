| The default disk's boot sector, less its last word, the checksum.
|
| Called by the default ROM, it swings raster bars behind the logo: timer B counts the display's lines
| and gives each its own background colour. Called by a TOS, it returns at once. It runs at any address.

        .include "hardware.inc"
        .include "boot.inc"
        .include "disk_format.inc"

        .equ    COUNT_LINES,    8               | timer B's event-count mode
        .equ    BARS,           3
        .equ    BAR_LINES,      11
        .equ    SWING,          30              | lines, up and down
        .equ    BAND_LINES,     2*SWING+BAR_LINES+2
        .equ    HORIZON_LINE,   193
        .equ    HORIZON_LINES,  6
        .equ    FRAME_LINES,    313

| The parameter block is a PC's, so its words are little-endian.
        .macro  pc_word value
        .byte   (\value)&0xFF,(\value)>>8
        .endm

        .macro  copy_colours count              | from a0 to a1
        moveq   #\count-1,d0
9:      move.w  (a0)+,(a1)+
        dbra    d0,9b
        .endm

        .macro  clear_colours count             | at a1
        move.w  #\count-1,d0
9:      move.w  #BACKGROUND,(a1)+
        dbra    d0,9b
        .endm

        .text
sector: bra.s   start
        .ascii  "Korvo "
        .byte   0x19,0x85,0x06                  | serial number
        pc_word SECTOR_SIZE
        .byte   CLUSTER_SECTORS
        pc_word 1                               | sectors before the FATs
        .byte   FATS
        pc_word ROOT_ENTRIES
        pc_word SECTORS
        .byte   MEDIA
        pc_word FAT_SECTORS
        pc_word TRACK_SECTORS
        pc_word SIDES
        .org    0x3E                            | past the fields that a PC would look at

start:  cmp.l   #KORVO_CALLING,d0
        beq.s   install
        rts

install:
        lea     line_colours(pc),a1
        clear_colours FRAME_LINES
        lea     horizon(pc),a0
        lea     line_colours+2*HORIZON_LINE(pc),a1
        copy_colours HORIZON_LINES

        lea     rom_vbl(pc),a0
        move.l  VBL_VECTOR,(a0)
        lea     on_line(pc),a0
        move.l  a0,TIMER_B_VECTOR
        move.b  #1,MFP_TBDR
        move.b  #COUNT_LINES,MFP_TBCR
        bset    #TIMER_B_BIT,MFP_IMRA
        lea     on_vbl(pc),a0
        move.l  a0,VBL_VECTOR
        rts

| Works out the coming frame's colours, and goes on to the ROM's handler.
on_vbl: movem.l d0-d2/a0-a1,-(sp)
        lea     line_colours(pc),a1
        lea     next_colour(pc),a0
        move.l  a1,(a0)
        clear_colours BAND_LINES
        lea     bars(pc),a0
        moveq   #BARS-1,d2
1:      bsr.s   swing_bar
        dbra    d2,1b
        bset    #TIMER_B_BIT,MFP_IERA           | first here, so that the count starts at the top
        movem.l (sp)+,d0-d2/a0-a1
        move.l  rom_vbl(pc),-(sp)
        rts

| Moves and draws the bar at a0, and leaves a0 at the next. A spring makes the sine, so there is no table.
swing_bar:
        movem.w (a0),d0-d1                      | height and speed, in 256ths of a line
        asr.w   #4,d0
        sub.w   d0,d1
        move.w  d1,d0
        asr.w   #4,d0
        add.w   (a0),d0
        move.w  d0,(a0)+
        move.w  d1,(a0)+
        asr.w   #8,d0
        add.w   d0,d0
        lea     line_colours+2*(SWING+1)(pc),a1
        adda.w  d0,a1
        copy_colours BAR_LINES
        rts

| Comes at the end of a display line. The next line's colour lies ready, to be set before the beam is back.
on_line:
        move.w  ready_colour(pc),PALETTE
        move.l  a0,-(sp)
        lea     next_colour(pc),a0
        addq.l  #2,(a0)
        movea.l (a0),a0
        move.w  (a0),-(sp)
        lea     ready_colour(pc),a0
        move.w  (sp)+,(a0)
        movea.l (sp)+,a0
        move.b  #~(1<<TIMER_B_BIT),MFP_ISRA
        rte

| Height, speed and colours. The bars start a sixth of a turn apart.
bars:   .word   -SWING*222,SWING*128
        .word   0x102,0x203,0x204,0x305,0x406,0x517,0x406,0x305,0x204,0x203,0x102
        .word   0,SWING*256
        .word   0x013,0x014,0x015,0x026,0x127,0x247,0x127,0x026,0x015,0x014,0x013
        .word   SWING*222,SWING*128
        .word   0x022,0x023,0x033,0x034,0x045,0x156,0x045,0x034,0x033,0x023,0x022

horizon:
        .word   0x112,0x213,0x313,0x523,0x732,0x751

rom_vbl:
        .long   0
next_colour:
        .long   0
ready_colour:
        .word   BACKGROUND

        .org    SECTOR_SIZE-2
        .equ    line_colours, sector+SECTOR_SIZE
