| Looks after drive A as a TOS floppy driver does. At each vertical blank, unless the drive is at work, it
| reads the controller's status, and a change of the write-protect bit marks the disk as possibly changed.
| It keeps the disk's first directory sector. Asked to add a file, it reads the boot sector and the directory
| again if the disk may have changed, adds the file's entry to the sector and writes the sector back.
|
| RESULTS: files added; changes of the write-protect bit; blanks that saw it set; directory reads; a request
| to add a file, which the test sets and the program clears; the status of the last write.

        .include "test_rom.inc"

        .equ    ADDED,          RESULTS
        .equ    CHANGES,        RESULTS+4
        .equ    PROTECTED_BLANKS, RESULTS+8
        .equ    DIRECTORY_READS, RESULTS+12
        .equ    REQUEST,        RESULTS+16
        .equ    WRITE_STATUS,   RESULTS+20

        .equ    BOOT_SECTOR,    0x2000
        .equ    DIRECTORY,      0x2200
        .equ    DRIVE_BUSY,     0x2400          | a word: the blanks keep off the controller
        .equ    MAYBE_CHANGED,  0x2402          | a word
        .equ    LAST_PROTECT,   0x2404          | a word: the bit as the blanks saw it last
        .equ    DIRECTORY_AT,   0x2406          | three words: its sector, side and track

        .equ    FDC_COMMAND,    0x80            | and status
        .equ    FDC_SECTOR,     0x84
        .equ    FDC_DATA,       0x86
        .equ    DMA_COUNT,      0x90
        .equ    TO_DISK,        0x100

        .equ    SEEK,           0x13
        .equ    READ_SECTOR,    0x80
        .equ    WRITE_SECTOR,   0xA0
        .equ    WRITE_PROTECT,  0x40
        .equ    SECTOR_SIZE,    512
        .equ    ENTRY_SIZE,     32
        .equ    DELETED,        0xE5

| A little-endian word of the boot sector's parameters.
        .macro  bpb_word offset, register
        moveq   #0,\register
        move.b  BOOT_SECTOR+\offset+1,\register
        lsl.w   #8,\register
        move.b  BOOT_SECTOR+\offset,\register
        .endm

        move.l  #blank,VBL_VECTOR
        bsr     read_directory
        bsr     read_status
        move.w  d0,LAST_PROTECT
        clr.w   DRIVE_BUSY
        move    #0x2300,sr

idle:   tst.l   REQUEST
        beq.s   idle
        move.w  #1,DRIVE_BUSY
        tst.w   MAYBE_CHANGED
        beq.s   1f
        clr.w   MAYBE_CHANGED
        bsr     read_directory
1:      bsr     add_entry
        movem.w DIRECTORY_AT,d4-d6
        lea     DIRECTORY,a0
        bsr     write_sector
        move.l  d0,WRITE_STATUS
        clr.w   DRIVE_BUSY
        addq.l  #1,ADDED
        clr.l   REQUEST
        bra.s   idle

blank:  tst.w   DRIVE_BUSY
        bne.s   2f
        move.l  d0,-(sp)
        bsr.s   read_status
        beq.s   1f
        addq.l  #1,PROTECTED_BLANKS
1:      cmp.w   LAST_PROTECT,d0
        beq.s   1f
        move.w  d0,LAST_PROTECT
        addq.l  #1,CHANGES
        move.w  #1,MAYBE_CHANGED
1:      move.l  (sp)+,d0
2:      rte

| Gives the write-protect bit in d0, and the flags for it.
read_status:
        move.w  #FDC_COMMAND,DMA_MODE
        moveq   #WRITE_PROTECT,d0
        and.w   DMA_DATA,d0
        rts

| Reads the boot sector, finds the directory from its parameters, and reads the directory's first sector.
read_directory:
        moveq   #1,d4
        moveq   #0,d5
        moveq   #0,d6
        lea     BOOT_SECTOR,a0
        bsr.s   read_sector
        bpb_word 0x0E,d0                        | reserved sectors
        moveq   #0,d1
        move.b  BOOT_SECTOR+0x10,d1             | FATs
        bpb_word 0x16,d2                        | sectors a FAT
        mulu    d2,d1
        add.l   d1,d0                           | the directory's sector, counted from 0
        bpb_word 0x18,d2                        | sectors a track
        bpb_word 0x1A,d3                        | sides
        mulu    d2,d3
        divu    d3,d0
        move.w  d0,d6                           | track
        clr.w   d0
        swap    d0
        divu    d2,d0
        move.w  d0,d5                           | side
        swap    d0
        addq.w  #1,d0
        move.w  d0,d4                           | sector
        movem.w d4-d6,DIRECTORY_AT
        lea     DIRECTORY,a0
        bsr.s   read_sector
        addq.l  #1,DIRECTORY_READS
        rts

| These two take the buffer in a0, the sector in d4, the side in d5 and the track in d6, and give the
| controller's status in d0.
read_sector:
        bsr.s   seek
        bsr.s   setDmaAddress
        move.w  #DMA_COUNT,DMA_MODE
        move.w  #1,DMA_DATA
        move.w  #FDC_SECTOR,DMA_MODE
        move.w  d4,DMA_DATA
        move.w  #FDC_COMMAND,DMA_MODE
        move.w  #READ_SECTOR,d0
        bra.s   command

write_sector:
        bsr.s   seek
        bsr.s   setDmaAddress
        move.w  #TO_DISK+DMA_COUNT,DMA_MODE
        move.w  #1,DMA_DATA
        move.w  #TO_DISK+FDC_SECTOR,DMA_MODE
        move.w  d4,DMA_DATA
        move.w  #TO_DISK+FDC_COMMAND,DMA_MODE
        move.w  #WRITE_SECTOR,d0
        bra.s   command

seek:   moveq   #5,d0                           | drive A; the side's line is active low
        sub.w   d5,d0
        move.b  #YM_PORT_A,YM_SELECT
        move.b  d0,YM_DATA
        move.w  #FDC_DATA,DMA_MODE
        move.w  d6,DMA_DATA
        move.w  #FDC_COMMAND,DMA_MODE
        moveq   #SEEK,d0

| Gives the command in d0 and waits for it by the interrupt line, as TOS does.
command:
        move.w  d0,DMA_DATA
1:      btst    #5,MFP_GPIP
        bne.s   1b
        moveq   #0,d0
        move.w  DMA_DATA,d0
        rts

        .include "dma.inc"

| Puts the new file's entry into the first free place of the directory's sector.
add_entry:
        lea     DIRECTORY,a0
1:      tst.b   (a0)
        beq.s   2f
        cmp.b   #DELETED,(a0)
        beq.s   2f
        lea     ENTRY_SIZE(a0),a0
        cmpa.l  #DIRECTORY+SECTOR_SIZE,a0
        bne.s   1b
        rts
2:      lea     new_entry(pc),a1
        moveq   #ENTRY_SIZE/4-1,d0
3:      move.l  (a1)+,(a0)+
        dbra    d0,3b
        rts

        .even
| An empty file, made on the first of January 1990.
new_entry:
        .ascii  "NEW     TXT"
        .byte   0x20                            | archive
        .fill   12,1,0
        .byte   0x21,0x14                       | the date
        .fill   6,1,0
