# tagwright_embed_text(TARGET INPUT NAMESPACE HEADER FUNCTION|CONSTANT NAME) compiles the bytes of
# INPUT (a file of the calling folder) into TARGET, regenerated when the file changes: as
# `std::string_view NAMESPACE::NAME()` with FUNCTION, as `const std::string_view NAMESPACE::NAME`
# (declared extern in HEADER) with CONSTANT. See embed_text.cmake beside this file.
function(tagwright_embed_text target input namespace header kind name)
  get_filename_component(stem ${input} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${stem}_embedded.cc)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND}
      -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${input} -DOUTPUT=${output}
      -DNAMESPACE=${namespace} -D${kind}=${name} -DHEADER=${header}
      -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
