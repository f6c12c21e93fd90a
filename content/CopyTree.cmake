# Copies the folder SOURCE into TARGET (files replaced only when they differ) when SOURCE
# exists; nothing otherwise. Run by the pack build for the compiled levels.
if(IS_DIRECTORY "${SOURCE}")
    file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
    foreach(relative ${files})
        get_filename_component(folder "${TARGET}/${relative}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(COPY_FILE "${SOURCE}/${relative}" "${TARGET}/${relative}" ONLY_IF_DIFFERENT)
    endforeach()
endif()
