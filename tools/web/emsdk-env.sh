# Settings Debian's emscripten needs on this system; sourced by the web build scripts.
# The optimizer loads acorn from Debian's system-wide node module folder.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_NODE_JS=${EM_NODE_JS:-$(command -v node)}
