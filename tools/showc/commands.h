// The show tool's commands; each lives in its own file. argv[0] is the command's name.
#pragma once

int commandNew(int argc, char** argv);        // showc new DIR
int commandBuild(int argc, char** argv);      // showc build SRC -o DIR [--werror]
int commandDecompile(int argc, char** argv);  // showc decompile DIR
int commandReport(int argc, char** argv);     // showc report SRC|DIR
int commandTexture(int argc, char** argv);    // showc texture ...
int commandProbe(int argc, char** argv);      // showc probe mesh|state ...
int commandReference(int argc, char** argv);  // showc reference [NAME]
int probeState(int argc, char** argv);        // showc probe state DIR --times T1,T2,... [--fps N]; argv[0] is "state"
