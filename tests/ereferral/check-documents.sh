#!/bin/sh
# check-documents.sh FHIRCHECK FOLDER: every document the tests wrote into the
# folders below FOLDER, checked by fhircheck; no document at all is a failure.
fhircheck=$1
set -- "$2"/*/*.json
if [ ! -f "$1" ]; then
  echo 'no documents to check' >&2
  exit 1
fi
exec "$fhircheck" "$@"
