| KorvoDefault.ST: an empty 720 KB disk with an executable boot sector.

        .include "boot.inc"
        .include "disk_format.inc"
        .include "boot_sum.inc"                 | made by the build

        .text
        .incbin "boot_sector.bin"
        .word   (EXECUTABLE_SUM-WORD_SUM)&0xFFFF

| Each FAT starts with its two reserved entries. All else is zero: free clusters and an empty directory.
        .rept   FATS
        .byte   MEDIA,0xFF,0xFF
        .space  FAT_SECTORS*SECTOR_SIZE-3
        .endr

        .org    SECTORS*SECTOR_SIZE
