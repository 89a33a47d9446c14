// Moving the figure built in Save Mode to the middle of the left half (center_pic.cpp).
#pragma once

void CenterPic(void);
