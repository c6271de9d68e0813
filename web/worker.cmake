# Writes the site's service worker, SITE/sw.js, from its TEMPLATE: the SHA-256 of each of the
# site's FILES, and the version, a hash of them all and of the template, which names the
# worker's cache.
#
#   cmake -DSITE=<folder> -DTEMPLATE=web/sw.js "-DFILES=index.html;page.css;..." -P worker.cmake
foreach(variable SITE TEMPLATE FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "worker.cmake needs ${variable}")
  endif()
endforeach()

file(SHA256 ${TEMPLATE} everything)
set(entries)
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND everything " ${name} ${hash}")
  list(APPEND entries "  \"${name}\": \"${hash}\"")
endforeach()
string(SHA256 version "${everything}")
string(SUBSTRING ${version} 0 16 ZORVAT_VERSION)
list(JOIN entries ",\n" ZORVAT_FILES)
set(ZORVAT_FILES "{\n${ZORVAT_FILES}\n}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
