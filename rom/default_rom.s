| KorvoDefault.ROM: what the ST runs until it is given a TOS.
|
| It is no operating system. It says how to add one, shows that the mouse, the keyboard, the joystick and
| the sound chip work, and runs drive A's boot sector when that is executable.
|
| Interrupts only take note of what happens, and next_frame does the drawing. Whatever has to wait calls
| next_frame meanwhile, so the screen is alive while the drive spins up.

        .include "hardware.inc"
        .include "boot.inc"

| All of this fits into the smallest RAM.
        .equ    VECTORS_END,    0x400
        .equ    VARIABLES,      0x800
        .equ    BOOT_SECTOR,    0x1000
        .equ    STACK,          0x7000
        .equ    CANVAS,         0x60000         | the picture without the pointer
        .equ    SCREEN,         0x70000

        .equ    FAULT_VECTORS_END, 0x30         | bus error to line F
        .equ    TRAP_VECTORS,   0x80
        .equ    TRAP_VECTORS_END, 0xC0
        .equ    SR_INTERRUPTS_OFF, 0x2700
        .equ    SR_ABOVE_VBL,   0x2500
        .equ    SR_ABOVE_HBL,   0x2300
        .equ    SYNC_50_HZ,     2
        .equ    MFP_VECTORS_AT_40, 0x48         | and in service until the handler says otherwise

        .struct VARIABLES
mouse_x:        .space  2
mouse_y:        .space  2
pointer_x:      .space  2                       | where the pointer is drawn
pointer_y:      .space  2
next_byte:      .space  4                       | the routine for the keyboard's next byte
drive_text:     .space  4
last_key:       .space  1
joystick:       .space  1
click_frames:   .space  1
panels_stale:   .space  1
vbl_seen:       .space  1
variables_end:

        .macro  set_vectors first,end,handler
        lea     \first,a0
1:      move.l  #\handler,(a0)+
        cmpa.w  #\end,a0
        bne.s   1b
        .endm

        .text
header: bra.s   reset
        .word   0x0000                          | TOS version: none
        .long   reset
        .long   header                          | where the ROM belongs
        .org    0x18
        .long   0x12262026                      | date: month, day and year, in packed decimal
        .word   7                               | English, 50 Hz
        .org    0x30

| a5 carries the first text of the drive's panel past the clearing of the variables.
reset:  lea     reading_text,a5
        bra.s   start

| Most boot sectors call the TOS sooner or later, or crash for want of it. Start afresh and say so.
on_crash:
        lea     needs_tos_text,a5

start:  move.w  #SR_INTERRUPTS_OFF,sr
        lea     STACK,sp
        reset
        bsr     init_memory
        move.l  a5,drive_text
        bsr     init_screen
        bsr     init_interrupts
        bsr     init_input
        move.w  #SR_ABOVE_HBL,sr
        cmpa.l  #reading_text,a5
        bne.s   idle
        bsr     boot_drive_a
        move.l  a0,drive_text
        st      panels_stale
idle:   bsr.s   next_frame
        bra.s   idle

| Sleeps until the vertical blank, and brings the screen and the sound up to date.
next_frame:
        stop    #SR_ABOVE_HBL
        bclr    #0,vbl_seen
        beq.s   next_frame
        bsr     move_pointer
        bsr     fade_click
        bclr    #0,panels_stale
        bne     update_panels
        rts

init_memory:
        lea     VARIABLES,a0
1:      clr.b   (a0)+
        cmpa.w  #variables_end,a0
        bne.s   1b
        set_vectors BUS_ERROR_VECTOR,FAULT_VECTORS_END,on_crash
        set_vectors FAULT_VECTORS_END,VECTORS_END,ignore
        set_vectors TRAP_VECTORS,TRAP_VECTORS_END,on_crash
        rts

init_interrupts:
        move.l  #on_vbl,VBL_VECTOR
        move.l  #on_acia,ACIA_VECTOR
        move.b  #MFP_VECTORS_AT_40,MFP_VR
        clr.b   MFP_IERA
        move.b  #1<<ACIA_BIT,MFP_IERB
        move.b  #1<<ACIA_BIT,MFP_IMRB
        rts

on_vbl: st      vbl_seen
ignore: rte

        .include "draw.inc"
        .include "screen.inc"
        .include "input.inc"
        .include "floppy.inc"
        .include "art.inc"
