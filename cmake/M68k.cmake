find_program(M68K_AS m68k-linux-gnu-as REQUIRED)
find_program(M68K_LD m68k-linux-gnu-ld REQUIRED)

# Assembles one 68000 source into a flat binary that runs at `address`.
# It may include files from its own folder and from rom/.
function(korvo_assemble source output address)
    cmake_path(ABSOLUTE_PATH source)
    cmake_path(GET source PARENT_PATH folder)
    cmake_path(GET output FILENAME name)
    file(GLOB includes CONFIGURE_DEPENDS ${folder}/*.inc ${PROJECT_SOURCE_DIR}/rom/*.inc)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}.o)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${M68K_AS} -m68000 --register-prefix-optional --fatal-warnings -I ${folder}
                -I ${PROJECT_SOURCE_DIR}/rom -o ${object} ${source}
        COMMAND ${M68K_LD} -Ttext=${address} --entry=${address} --oformat=binary -o ${output} ${object}
        DEPENDS ${source} ${includes}
        COMMENT "Assembling ${name}"
        VERBATIM)
endfunction()
