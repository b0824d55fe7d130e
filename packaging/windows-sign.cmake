# SPDX-License-Identifier: MIT
# Run by CPack once it has installed and stripped the files to pack: signs the program in the
# staging folder where a certificate is given (scripts/steps/sign.sh), so that the package carries it
# signed.
execute_process(COMMAND bash "${CPACK_VILOR_SIGN_SCRIPT}" "${CPACK_TEMPORARY_DIRECTORY}/vilor3.exe"
                COMMAND_ERROR_IS_FATAL ANY)
