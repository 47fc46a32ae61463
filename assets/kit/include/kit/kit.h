// Everything of the data kit in one include.
#pragma once
#include "kit/draw.h"
#include "kit/font.h"
#include "kit/image.h"
#include "kit/image_writers.h"
#include "kit/io.h"
#include "kit/loudness.h"
#include "kit/music.h"
#include "kit/review.h"
#include "kit/rng.h"
#include "kit/sound.h"
#include "kit/synth.h"
#include "kit/text.h"
