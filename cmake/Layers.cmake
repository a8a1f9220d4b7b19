# Every folder of src/ is one library, and a library may include only the headers of its own
# folder and of the libraries it links, directly or through others. Links that run in a circle are
# refused when the project is configured; an include of a folder the library does not link is
# refused when it is built (tagwright_layers, part of every build).
#
#   tagwright_layer(tagwright_query query)   # after add_library(tagwright_query ...)
#   ...
#   tagwright_check_layers()                 # once, after every layer

# Declares TARGET the library of src/FOLDER ("." for the files directly under src/).
function(tagwright_layer target folder)
  set_property(GLOBAL APPEND PROPERTY TAGWRIGHT_LAYERS ${target})
  set_property(TARGET ${target} PROPERTY TAGWRIGHT_FOLDER ${folder})
endfunction()

# The layers TARGET links, directly or through others, into the variable named OUT.
function(tagwright_linked_layers target out)
  get_property(layers GLOBAL PROPERTY TAGWRIGHT_LAYERS)
  set(found "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface_links)
      if(link IN_LIST layers AND NOT link IN_LIST found)
        list(APPEND found ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(tagwright_check_layers)
  get_property(layers GLOBAL PROPERTY TAGWRIGHT_LAYERS)
  set(folders "")
  foreach(layer IN LISTS layers)
    get_target_property(folder ${layer} TAGWRIGHT_FOLDER)
    list(APPEND folders ${folder})
  endforeach()
  set(stamps "")
  foreach(layer IN LISTS layers)
    get_target_property(folder ${layer} TAGWRIGHT_FOLDER)
    tagwright_linked_layers(${layer} linked)
    if(layer IN_LIST linked)
      message(FATAL_ERROR "${layer} links itself through the libraries it uses: the layers run in a circle")
    endif()
    set(allowed ${folder})
    foreach(other IN LISTS linked)
      get_target_property(other_folder ${other} TAGWRIGHT_FOLDER)
      list(APPEND allowed ${other_folder})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    # The folder's own files: those of its subfolders that are layers of their own are theirs.
    set(root ${PROJECT_SOURCE_DIR}/src)
    if(folder STREQUAL ".")
      file(GLOB files CONFIGURE_DEPENDS ${root}/*.h ${root}/*.cc)
    else()
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/${folder}/*.h ${root}/${folder}/*.cc)
      foreach(other_folder IN LISTS folders)
        if(NOT other_folder STREQUAL folder AND other_folder MATCHES "^${folder}/")
          list(FILTER files EXCLUDE REGEX "^${root}/${other_folder}/")
        endif()
      endforeach()
    endif()
    set(stamp ${PROJECT_BINARY_DIR}/layers/${layer}.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} "-DLAYER=${layer}" "-DFOLDERS=${folders}" "-DALLOWED=${allowed}"
        "-DFILES=${files}" -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
      DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
      COMMENT "Checking the includes of ${layer}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(tagwright_layers ALL DEPENDS ${stamps})
endfunction()
