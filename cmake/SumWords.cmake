# Writes to OUTPUT an assembler line that sets WORD_SUM to the sum of the 68000 words in the file INPUT.
file(READ ${INPUT} digits HEX)
string(REGEX REPLACE "(....)" "+0x\\1" terms ${digits})
math(EXPR sum "0${terms}")
file(WRITE ${OUTPUT} ".equ WORD_SUM, ${sum}\n")
