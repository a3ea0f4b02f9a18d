| Copies a disk the way a disk copier would. It reads all of a double-sided disk of 9 sectors a track into
| RAM, formats the disk with 10, and writes the sectors back in their order under a corrected boot sector.
|
| RESULTS: 1 when done; every status read, ORed; the commands given; the interrupts taken.

        .include "test_rom.inc"

        .equ    TRACK_BUFFER,   0x9000
        .equ    DISK_BUFFER,    0x10000
        .equ    SECTORS,        1440

        .equ    FDC_COMMAND,    0x80
        .equ    FDC_SECTOR,     0x84
        .equ    FDC_DATA,       0x86
        .equ    DMA_COUNT,      0x90
        .equ    TO_DISK,        0x100

        move.l  #interrupt,FDC_VECTOR
        move.b  #0x40,MFP_VR
        move.b  #0x80,MFP_IERB
        move.b  #0x80,MFP_IMRB
        move    #0x2500,sr
        moveq   #0x02,d0                        | restore
        move.w  #FDC_COMMAND,DMA_MODE
        bsr     command

| d7 counts track * 2 + side.
        lea     DISK_BUFFER,a0
        moveq   #0,d7
read:   bsr     seek
        bsr     setDmaAddress
        move.w  #DMA_COUNT,DMA_MODE
        move.w  #9,DMA_DATA
        move.w  #FDC_SECTOR,DMA_MODE
        move.w  #1,DMA_DATA
        move.w  #FDC_COMMAND,DMA_MODE
        move.w  #0x90,d0                        | read several sectors
        bsr     command
        lea     9*512(a0),a0
        addq.w  #1,d7
        cmp.w   #160,d7
        bne     read

        moveq   #0,d7
format: bsr     seek
        bsr     buildTrack
        lea     TRACK_BUFFER,a0
        bsr     setDmaAddress
        move.w  #TO_DISK+FDC_COMMAND,DMA_MODE
        move.w  #0xF0,d0                        | write track
        bsr     command
        addq.w  #1,d7
        cmp.w   #160,d7
        bne     format

        lea     DISK_BUFFER,a0
        move.b  #10,0x18(a0)                    | sectors a track
        bsr     setDmaAddress
        moveq   #0,d7
write:  bsr     seek
        moveq   #1,d6
1:      move.w  #TO_DISK+FDC_SECTOR,DMA_MODE
        move.w  d6,DMA_DATA
        move.w  #TO_DISK+FDC_COMMAND,DMA_MODE
        move.w  #0xA0,d0                        | write sector
        bsr     command
        addq.w  #1,d6
        cmp.w   #10,d6
        bls     1b
        addq.w  #1,d7
        cmp.w   #SECTORS/10,d7
        bne     write

        move.l  #1,RESULTS
done:   bra     done

| Selects the side and the track of d7.
seek:   moveq   #1,d0
        and.w   d7,d0
        eor.b   #5,d0                           | drive A; the lines are active low
        move.b  #14,YM_SELECT
        move.b  d0,YM_DATA
        move.w  d7,d0
        lsr.w   #1,d0
        move.w  #FDC_DATA,DMA_MODE
        move.w  d0,DMA_DATA
        move.w  #FDC_COMMAND,DMA_MODE
        moveq   #0x12,d0

| Gives the command in d0 and waits for it by the interrupt line, as TOS does.
command:
        move.w  d0,DMA_DATA
1:      btst    #5,MFP_GPIP
        bne     1b
        move.w  DMA_DATA,d0
        or.w    d0,RESULTS+6
        addq.l  #1,RESULTS+8
        rts

        .include "dma.inc"

        .macro  fill count, value
        move.w  #\count-1,d0
9:      move.b  #\value,(a0)+
        dbra    d0,9b
        .endm

buildTrack:
        lea     TRACK_BUFFER,a0
        moveq   #1,d6
1:      fill    40, 0x4E
        fill    3, 0xF5
        move.b  #0xFE,(a0)+
        move.w  d7,d0
        lsr.w   #1,d0
        move.b  d0,(a0)+
        moveq   #1,d0
        and.w   d7,d0
        move.b  d0,(a0)+
        move.b  d6,(a0)+
        move.b  #2,(a0)+
        move.b  #0xF7,(a0)+
        fill    34, 0x4E
        fill    3, 0xF5
        move.b  #0xFB,(a0)+
        fill    512, 0xE5
        move.b  #0xF7,(a0)+
        addq.w  #1,d6
        cmp.w   #10,d6
        bls     1b
        rts

interrupt:
        addq.l  #1,RESULTS+12
        rte
